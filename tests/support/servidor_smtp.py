"""A mail server on the loopback address for the tests (aiosmtpd).

    python3 servidor_smtp.py CERT KEY USER PASSWORD [--implicito | --sin-tls] [--comandos]
                             [--rechaza-todos | --rechaza-data | --rechaza-fin]

Listens on 127.0.0.1 at a free port and prints "PUERTO n". STARTTLS is
required before anything else (with --implicito the connection is TLS from
the start), and AUTH with USER and PASSWORD before MAIL. With --sin-tls the
server offers no TLS at all and takes mail without AUTH (a relay). A
recipient whose address begins with "rechazado@" is refused with 550, as a
server refuses a mailbox it does not have. The refusals of a server that
will not take the message: --rechaza-todos refuses every recipient (550),
--rechaza-data answers 554 to the DATA command, --rechaza-fin answers 451
once the whole message came (its JSON line is printed all the same). Prints one JSON line per message
accepted: the envelope (from, to), the headers Subject (decoded), From,
Reply-To, To, Date (as sent) and every Message-ID, the first text and HTML
parts and every one of each, and each attachment's file name and SHA-256,
its content type and charset, the name an older reader takes from
Content-Type's name= and its headers as they came, and the message's own
header lines as they came. With --comandos it also prints every command
line it receives, as "COMANDO" and the line as a JSON string (AUTH's data
hidden), before the JSON line of a message.
"""
import email
import email.header
import email.policy
import email.utils
import hashlib
import json
import logging
import socket
import ssl
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

certificado, clave, usuario, contrasena = sys.argv[1:5]
implicito = "--implicito" in sys.argv[5:]
sin_tls = "--sin-tls" in sys.argv[5:]
rechaza_todos = "--rechaza-todos" in sys.argv[5:]
rechaza_data = "--rechaza-data" in sys.argv[5:]
rechaza_fin = "--rechaza-fin" in sys.argv[5:]

contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
contexto.load_cert_chain(certificado, clave)


def autentica(server, session, envelope, mechanism, auth_data):
    if isinstance(auth_data, LoginPassword) and auth_data.login.decode() == usuario \
            and auth_data.password.decode() == contrasena:
        return AuthResult(success=True)
    return AuthResult(success=False, handled=False)


def cabecera_tal_cual(contenido):
    """The message's own header lines as they came, up to the blank line."""
    return contenido.split(b"\r\n\r\n", 1)[0].decode("latin-1")


def fecha_tal_cual(contenido):
    """The Date header's value as the client wrote it (None when missing)."""
    for linea in contenido.split(b"\r\n"):
        if not linea:
            break
        if linea.lower().startswith(b"date:"):
            return linea[5:].strip().decode("ascii", "replace")
    return None


class Guarda:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if rechaza_todos or address.startswith("rechazado@"):
            return "550 5.1.1 <%s>: Recipient address rejected: User unknown" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        mensaje = email.message_from_bytes(envelope.content, policy=email.policy.default)
        texto = html = None
        textos = []
        htmls = []
        adjuntos = []
        # The same message parsed again keeps each header as it came.
        tal_cual = email.message_from_bytes(envelope.content, policy=email.policy.compat32)
        hojas = [p for p in mensaje.walk() if not p.is_multipart()]
        hojas_tal_cual = [p for p in tal_cual.walk() if not p.is_multipart()]
        for parte, cruda in zip(hojas, hojas_tal_cual):
            nombre = parte.get_filename()
            if nombre:
                datos = parte.get_payload(decode=True) or b""
                # The name as an older reader takes it: Content-Type's name=
                # with its RFC 2047 encoded words decoded.
                nombre_tipo = cruda.get_param("name")
                if nombre_tipo is not None:
                    nombre_tipo = str(email.header.make_header(email.header.decode_header(
                        email.utils.collapse_rfc2231_value(nombre_tipo))))
                adjuntos.append({
                    "nombre": nombre, "sha256": hashlib.sha256(datos).hexdigest(),
                    "tipo": parte.get_content_type(), "charset": parte.get_content_charset(),
                    "nombre_tipo": nombre_tipo,
                    "encabezados": "\r\n".join("%s: %s" % (k, v) for k, v in cruda.raw_items())})
            elif parte.get_content_type() == "text/plain":
                textos.append(parte.get_content())
                texto = texto if texto is not None else textos[-1]
            elif parte.get_content_type() == "text/html":
                htmls.append(parte.get_content())
                html = html if html is not None else htmls[-1]
        print(json.dumps({
            "de": envelope.mail_from,
            "para": envelope.rcpt_tos,
            "asunto": str(mensaje["Subject"]) if mensaje["Subject"] is not None else None,
            "from": mensaje["From"],
            "reply_to": mensaje["Reply-To"],
            "to": mensaje["To"],
            "fecha": fecha_tal_cual(envelope.content),
            "cabecera": cabecera_tal_cual(envelope.content),
            "message_ids": [str(v) for v in (mensaje.get_all("Message-ID") or [])],
            "texto": texto,
            "html": html,
            "textos": textos,
            "htmls": htmls,
            "adjuntos": adjuntos,
        }), flush=True)
        if rechaza_fin:
            return "451 4.3.0 Temporary failure, try again later"
        return "250 OK"


class RechazaData(SMTP):
    """Refuses the DATA command itself, before any of the message comes."""
    async def smtp_DATA(self, arg):
        if self.envelope.rcpt_tos:
            await self.push("554 5.7.1 Message refused by policy")
            return
        return await super().smtp_DATA(arg)


class Controlador(Controller):
    def factory(self):
        return RechazaData(self.handler, **self.SMTP_kwargs) if rechaza_data else super().factory()


class RegistraComandos(logging.Handler):
    """aiosmtpd logs each command line it reads as "peer >> line"."""
    def emit(self, registro):
        if registro.msg == "%r >> %r" and len(registro.args) == 2 and isinstance(registro.args[1], bytes):
            print("COMANDO", json.dumps(registro.args[1].decode("latin-1")), flush=True)


if "--comandos" in sys.argv[5:]:
    registro = logging.getLogger("mail.log")
    registro.setLevel(logging.INFO)
    registro.addHandler(RegistraComandos())


def puerto_libre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


opciones = dict(hostname="127.0.0.1", port=puerto_libre(), authenticator=autentica,
                auth_require_tls=True, server_hostname="127.0.0.1")
if sin_tls:
    opciones["auth_require_tls"] = False
    controlador = Controlador(Guarda(), **opciones)
elif implicito:
    controlador = Controlador(Guarda(), ssl_context=contexto, **opciones)
else:
    controlador = Controlador(Guarda(), tls_context=contexto, require_starttls=True, **opciones)
controlador.start()
print("PUERTO", controlador.port, flush=True)
try:
    while True:
        time.sleep(3600)
finally:
    controlador.stop()
