#!/usr/bin/python3
"""A loopback FTP server for the file-transfer tests, on Debian's python3-pyftpdlib.

    ftp_server.py ROOT USER PASSWORD [--no-rename-over]

Serves ROOT on 127.0.0.1 at a free port to one user. With --no-rename-over it refuses to
rename onto an existing name, as some servers do. Prints "TCP <port>", then "READY", and
serves until standard input ends.
"""

import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    root, user, password = sys.argv[1:4]
    no_rename_over = "--no-rename-over" in sys.argv[4:]
    logging.disable(logging.CRITICAL)

    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")

    class Handler(FTPHandler):
        def ftp_RNTO(self, path):
            if no_rename_over and os.path.exists(path):
                self.respond("550 Destination exists.")
                return
            return super().ftp_RNTO(path)

    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0  # a refused login answers at once
    server = FTPServer(("127.0.0.1", 0), Handler)
    print("TCP %d" % server.socket.getsockname()[1], flush=True)
    threading.Thread(target=server.serve_forever, kwargs={"timeout": 0.2}, daemon=True).start()
    print("READY", flush=True)
    for _ in sys.stdin:
        pass
    server.close_all()


if __name__ == "__main__":
    main()
