#!/usr/bin/python3
"""A local SMTP server for the mail tests (aiosmtpd from Debian's packages).

Listens on 127.0.0.1 (or --host) at a port of the system's choosing (or
--port) and prints that port on the first line of its output. Each message it accepts is written
to the output folder as <n>.eml (the text between DATA and "." as
received, line ends and all) with <n>.env beside it (the envelope: the
sender, then one recipient a line). Each connection taken adds a line to
connections, and each login offered one to logins (the user name and the
password, a blank between), so a test sees what reached the server even
when no message did.

Modes: plain (no login), auth (AUTH LOGIN allowed without TLS, as for a
server on this machine), starttls (STARTTLS offered, login only after it),
tls (TLS from the first byte, as on port 465).
"""
import argparse
import asyncio
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def append(path, line):
    with open(path, "a") as out:
        out.write(line + "\n")


class Counting(SMTP):
    def connection_made(self, transport):
        append(os.path.join(self.event_handler.folder, "connections"), "connected")
        super().connection_made(transport)


class Keeper:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        with open(base + ".env.tmp", "w") as env:
            env.write(envelope.mail_from + "\n")
            for rcpt in envelope.rcpt_tos:
                env.write(rcpt + "\n")
        with open(base + ".eml.tmp", "wb") as eml:
            eml.write(envelope.original_content)
        # The envelope last, so a reader that sees it finds the message too.
        os.replace(base + ".eml.tmp", base + ".eml")
        os.replace(base + ".env.tmp", base + ".env")
        return "250 2.0.0 Ok: queued"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=["plain", "auth", "starttls", "tls"], default="plain")
    parser.add_argument("--out", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()

    context = None
    if args.mode in ("starttls", "tls"):
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)

    def authenticator(server, session, envelope, mechanism, auth_data):
        if isinstance(auth_data, LoginPassword):
            append(os.path.join(args.out, "logins"),
                   auth_data.login.decode(errors="replace") + " " + auth_data.password.decode(errors="replace"))
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login == args.user.encode()
              and auth_data.password == args.password.encode())
        return AuthResult(success=ok, handled=False)

    keeper = Keeper(args.out)
    login = args.mode in ("auth", "starttls", "tls")

    def factory():
        return Counting(keeper,
                    hostname="localhost",
                    tls_context=context if args.mode == "starttls" else None,
                    require_starttls=args.mode == "starttls",
                    authenticator=authenticator if login else None,
                    auth_required=login,
                    auth_require_tls=args.mode == "starttls",
                    auth_exclude_mechanism=["PLAIN"])

    async def serve():
        loop = asyncio.get_running_loop()
        server = await loop.create_server(factory, args.host, args.port,
                                          ssl=context if args.mode == "tls" else None)
        print(server.sockets[0].getsockname()[1], flush=True)
        async with server:
            await server.serve_forever()

    try:
        asyncio.run(serve())
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
