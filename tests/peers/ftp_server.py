#!/usr/bin/python3
"""A loopback FTP server for the file-transfer tests, on Debian's python3-pyftpdlib.

    ftp_server.py ROOT USER PASSWORD [--no-rename-over] [--throttle BYTES_PER_SECOND]

Serves ROOT on 127.0.0.1 at a free port to one user. It calls itself a Windows system
and keeps and sends files as they are in either type, so only a client that asks for
binary moves an archive unchanged. With --no-rename-over it
refuses to rename onto an existing name, as some servers do; with --throttle its data
connections carry at most that many bytes a second each way. Prints "TCP <port>", then
"READY", and serves until standard input ends.

Control lines on standard input, each answered with "OK":
    stall    data connections opened from now on stop sending and receiving after their
             first 4 KiB and stay open, as a line that dies would
    flow     data connections opened from now on run normally
"""

import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

STALL_AFTER = 4096
stalling = threading.Event()


class DataHandler(ThrottledDTPHandler):
    read_limit = 0
    write_limit = 0

    def __init__(self, sock, cmd_channel):
        super().__init__(sock, cmd_channel)
        self.stalls = stalling.is_set()
        self.moved = 0
        self.stalled = False

    def enable_receiving(self, type, cmd):
        # A text upload is kept as it arrives, line ends and all, as a Windows server does.
        super().enable_receiving("i", cmd)

    def _count(self, moved):
        self.moved += moved
        if self.stalls and self.moved >= STALL_AFTER and not self.stalled:
            self.stalled = True
            self._cancel_throttler()
            self.del_channel()  # neither read nor written again; the connection stays

    def recv(self, buffer_size):
        if self.stalls:
            buffer_size = min(buffer_size, STALL_AFTER)
        chunk = super().recv(buffer_size)
        self._count(len(chunk))
        return chunk

    def send(self, data):
        if self.stalls:
            data = data[: max(1, STALL_AFTER - self.moved)]
        sent = super().send(data)
        self._count(sent)
        return sent


def main():
    root, user, password = sys.argv[1:4]
    options = sys.argv[4:]
    no_rename_over = "--no-rename-over" in options
    throttle = int(options[options.index("--throttle") + 1]) if "--throttle" in options else 0
    logging.disable(logging.CRITICAL)

    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")

    class Handler(FTPHandler):
        def ftp_SYST(self, line):
            self.respond("215 Windows_NT")

        def ftp_RETR(self, file, *args, **kwargs):
            # Files are sent as they are stored, whatever the type.
            kept = self._current_type
            self._current_type = "i"
            try:
                return super().ftp_RETR(file, *args, **kwargs)
            finally:
                self._current_type = kept

        def ftp_RNTO(self, path):
            if no_rename_over and os.path.exists(path):
                self.respond("550 Destination exists.")
                return
            return super().ftp_RNTO(path)

    DataHandler.read_limit = throttle
    DataHandler.write_limit = throttle
    Handler.dtp_handler = DataHandler
    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0  # a refused login answers at once
    server = FTPServer(("127.0.0.1", 0), Handler)
    print("TCP %d" % server.socket.getsockname()[1], flush=True)
    threading.Thread(target=server.serve_forever, kwargs={"timeout": 0.2}, daemon=True).start()
    print("READY", flush=True)
    for line in sys.stdin:
        if line.strip() == "stall":
            stalling.set()
        elif line.strip() == "flow":
            stalling.clear()
        print("OK", flush=True)
    server.close_all()


if __name__ == "__main__":
    main()
