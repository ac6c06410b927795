"""A web server on the loopback address, over TLS, for the tests.

    python3 servidor_https.py CERT KEY STATUS BODY
    python3 servidor_https.py CERT KEY --rutas FILE

The first form answers every request with STATUS and BODY (text/plain,
UTF-8). The second reads FILE, a JSON list of routes tried in order, each
{"prefijo": path prefix, "status": n, "cuerpo": text or "cuerpo_hex": bytes,
"tipo": Content-Type, "calla": true to never answer}; a request no route
takes gets 404. Prints "PUERTO n" once listening, then one JSON line per
request received (before answering it): method, path, the Content-Type and
Accept headers, the body, and every header as [name, value] in the order
received.
"""
import http.server
import json
import ssl
import sys
import threading

certificado, clave = sys.argv[1], sys.argv[2]
if sys.argv[3] == "--rutas":
    with open(sys.argv[4], encoding="utf-8") as f:
        rutas = json.load(f)
else:
    rutas = [{"prefijo": "", "status": int(sys.argv[3]), "cuerpo": sys.argv[4]}]
nunca = threading.Event()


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
            "encabezados": [[k, v] for k, v in self.headers.items()],
        }), flush=True)
        ruta = next((r for r in rutas if self.path.startswith(r.get("prefijo", ""))),
                    {"status": 404, "cuerpo": "no encontrado"})
        if ruta.get("calla"):
            nunca.wait()
            return
        if "cuerpo_hex" in ruta:
            datos = bytes.fromhex(ruta["cuerpo_hex"])
        else:
            datos = ruta.get("cuerpo", "").encode("utf-8")
        self.send_response(ruta.get("status", 200))
        self.send_header("Content-Type", ruta.get("tipo", "text/plain; charset=utf-8"))
        self.send_header("Content-Length", str(len(datos)))
        self.end_headers()
        self.wfile.write(datos)

    do_POST = _responde
    do_GET = _responde

    def log_message(self, *args):
        pass


class Servidor(http.server.ThreadingHTTPServer):
    daemon_threads = True


servidor = Servidor(("127.0.0.1", 0), Atiende)
contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
contexto.load_cert_chain(certificado, clave)
servidor.socket = contexto.wrap_socket(servidor.socket, server_side=True)
print("PUERTO", servidor.server_address[1], flush=True)
servidor.serve_forever()
