"""A stand-in for the VexaCore back end on the loopback address, over TLS.

    python3 servidor_vexacore.py CERT KEY STATUS BODY

Answers every request with STATUS and BODY (text/plain). Prints "PUERTO n"
once listening, then one JSON line per request received: method, path,
the Content-Type and Accept headers and the body.
"""
import http.server
import json
import ssl
import sys

certificado, clave, status, cuerpo = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]


class Atiende(http.server.BaseHTTPRequestHandler):
    def _responde(self):
        largo = int(self.headers.get("Content-Length") or 0)
        recibido = self.rfile.read(largo).decode("latin-1") if largo else ""
        print(json.dumps({
            "metodo": self.command,
            "ruta": self.path,
            "tipo": self.headers.get("Content-Type"),
            "acepta": self.headers.get("Accept"),
            "cuerpo": recibido,
        }), flush=True)
        datos = cuerpo.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(datos)))
        self.end_headers()
        self.wfile.write(datos)

    do_POST = _responde
    do_GET = _responde

    def log_message(self, *args):
        pass


servidor = http.server.HTTPServer(("127.0.0.1", 0), Atiende)
contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
contexto.load_cert_chain(certificado, clave)
servidor.socket = contexto.wrap_socket(servidor.socket, server_side=True)
print("PUERTO", servidor.server_address[1], flush=True)
servidor.serve_forever()
