"""An FTP server on the loopback address for the tests (pyftpdlib).

    python3 servidor_ftp.py ROOT USER PASSWORD [--tls CERT KEY] [--listado-roto mlsd|todo] [--comandos]
                                [--pwd JSON]

Serves ROOT to USER with PASSWORD (full rights) on 127.0.0.1 at a free
port above 32767 and prints "PUERTO n". With --tls it offers explicit TLS
(AUTH TLS) with the given certificate; clients may also stay in plain FTP.
With --listado-roto the listings fail as a server whose data side breaks:
the data connection closes before anything goes through it and the reply
is 426; "mlsd" breaks MLSD alone, "todo" answers MLSD as unknown (500) and
breaks LIST. With --comandos it prints every command line it receives, as
"COMANDO" and the line as a JSON string (PASS's argument hidden), after
"PUERTO n". With --pwd PWD answers with the folder given as a JSON
string, whatever it holds (a server that names a folder no line can carry).
"""
import json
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

if "--listado-roto" in sys.argv[4:]:
    roto = sys.argv[sys.argv.index("--listado-roto") + 1]

    class ListadoRoto(manejador):
        def corta(self):
            # The data connection closes before the listing goes through it.
            if self.data_channel is not None:
                self.respond("125 Data connection already open. Transfer starting.")
                self.data_channel.close()
            else:
                self.respond("150 File status okay. About to open data connection.")
                self._shutdown_connecting_dtp()
            self.respond("426 Connection closed; transfer aborted.")

        def ftp_MLSD(self, path):
            if roto == "todo":
                self.respond('500 Command "MLSD" not understood.')
            else:
                self.corta()

        def ftp_LIST(self, path):
            if roto == "todo":
                self.corta()
            else:
                super().ftp_LIST(path)

    manejador = ListadoRoto

if "--pwd" in sys.argv[4:]:
    falso = json.loads(sys.argv[sys.argv.index("--pwd") + 1])

    class PwdFalso(manejador):
        def ftp_PWD(self, line):
            self.respond('257 "%s" is the current directory.' % falso)

    manejador = PwdFalso

if "--comandos" in sys.argv[4:]:
    class Registra(manejador):
        def pre_process_command(self, line, cmd, arg):
            print("COMANDO", json.dumps("PASS ******" if cmd == "PASS" else line), flush=True)
            super().pre_process_command(line, cmd, arg)

    manejador = Registra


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
