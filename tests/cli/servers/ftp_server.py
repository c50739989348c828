"""A throwaway FTP server for the probe tests, on 127.0.0.1 and a port the system picks.

Usage: ftp_server.py ROOT LOG
Users: "writer" / "w-pass" may do everything under ROOT; "reader" / "r-pass" may
only list and read. Prints "PORT <n>" on standard output once it listens, and
stops when standard input closes (so it never outlives the test that started it).
LOG gets a line "login USER" per login and "sessions N" whenever the number of
sessions logged in at once reaches a new high.
"""
import logging
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class Log:
    """Logins, and the most sessions logged in at once (from login to QUIT)."""

    def __init__(self, path):
        self.path = path
        self.open = 0
        self.most = 0
        self.lock = threading.Lock()

    def write(self, line):
        with open(self.path, "a") as f:
            f.write(line + "\n")

    def logged_in(self, username):
        with self.lock:
            self.write("login " + username)
            self.open += 1
            if self.open > self.most:
                self.most = self.open
                self.write("sessions %d" % self.most)

    def ended(self):
        with self.lock:
            self.open -= 1


def make_handler(log):
    class Handler(FTPHandler):
        counted = False

        def on_login(self, username):
            self.counted = True
            log.logged_in(username)

        def _end(self):
            if self.counted:
                self.counted = False
                log.ended()

        def ftp_QUIT(self, line):
            # The client has its answer to QUIT before it starts anything
            # else, so the count stays exact whenever the server notices the
            # connection close.
            self._end()
            return FTPHandler.ftp_QUIT(self, line)

        def on_disconnect(self):
            self._end()

    return Handler


def main():
    root = sys.argv[1]
    log = Log(sys.argv[2])
    authorizer = DummyAuthorizer()
    authorizer.add_user("writer", "w-pass", root, perm="elradfmwMT")
    authorizer.add_user("reader", "r-pass", root, perm="elr")
    handler = make_handler(log)
    handler.authorizer = authorizer
    handler.passive_ports = None
    handler.masquerade_address = None
    handler.timeout = 30
    handler.auth_failed_timeout = 0  # a wrong password is answered at once
    logging.basicConfig(level=logging.CRITICAL)
    server = FTPServer(("127.0.0.1", 0), handler)
    server.max_cons = 64
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    # Standard input closing (the test ended, or died) stops the server.
    stop = threading.Event()
    threading.Thread(target=lambda: (sys.stdin.read(), stop.set()), daemon=True).start()
    while not stop.is_set():
        server.serve_forever(timeout=0.2, blocking=False, handle_exit=False)
    server.close_all()


if __name__ == "__main__":
    main()
