"""An FTP server on the loopback address for the tests (pyftpdlib).

    python3 servidor_ftp.py ROOT USER PASSWORD [--tls CERT KEY]

Serves ROOT to USER with PASSWORD (full rights) on 127.0.0.1 at a free
port above 32767 and prints "PUERTO n". With --tls it offers explicit TLS
(AUTH TLS) with the given certificate; clients may also stay in plain FTP.
"""
import socket
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

raiz, usuario, contrasena = sys.argv[1:4]
tls = "--tls" in sys.argv[4:]

autorizador = DummyAuthorizer()
autorizador.add_user(usuario, contrasena, raiz, perm="elradfmwMT")
if tls:
    i = sys.argv.index("--tls")
    manejador = TLS_FTPHandler
    manejador.certfile = sys.argv[i + 1]
    manejador.keyfile = sys.argv[i + 2]
    manejador.tls_control_required = False
    manejador.tls_data_required = False
else:
    manejador = FTPHandler
manejador.authorizer = autorizador
manejador.passive_ports = None


def puerto_libre():
    # Above 32767, so that a port beyond a 16-bit signed number is used.
    for intento in range(200):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            puerto = s.getsockname()[1]
        if puerto > 32767:
            return puerto
    return puerto


servidor = FTPServer(("127.0.0.1", puerto_libre()), manejador)
print("PUERTO", servidor.address[1], flush=True)
servidor.serve_forever()
