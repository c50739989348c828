"""A throwaway SFTP server for the probe tests, on 127.0.0.1 and a port the system picks.

Usage: sftp_server.py ROOT KEY_FOLDER
The host key is made afresh in KEY_FOLDER. Users log in with a password:
"writer" / "w-pass" may do everything, "reader" / "r-pass" may only read; for
both the SFTP root is ROOT. Prints "PORT <n> FINGERPRINT SHA256:..." on
standard output once it listens, and stops when standard input closes.
"""
import asyncio
import os
import sys
import warnings

warnings.simplefilter("ignore")
import asyncssh  # noqa: E402

PASSWORDS = {"writer": "w-pass", "reader": "r-pass"}


class Server(asyncssh.SSHServer):
    def begin_auth(self, username):
        return True

    def password_auth_supported(self):
        return True

    def validate_password(self, username, password):
        return PASSWORDS.get(username) == password


def sftp_factory(root):
    class Sftp(asyncssh.SFTPServer):
        def __init__(self, chan):
            super().__init__(chan, chroot=root)
            self._read_only = chan.get_extra_info("username") != "writer"

        def _refuse(self):
            raise asyncssh.SFTPError(asyncssh.FX_PERMISSION_DENIED, "Permission denied")

        def open(self, path, pflags, attrs):
            if self._read_only and pflags & (asyncssh.FXF_WRITE | asyncssh.FXF_CREAT | asyncssh.FXF_TRUNC):
                self._refuse()
            return super().open(path, pflags, attrs)

        def remove(self, path):
            if self._read_only:
                self._refuse()
            return super().remove(path)

        def rename(self, oldpath, newpath):
            if self._read_only:
                self._refuse()
            return super().rename(oldpath, newpath)

        def mkdir(self, path, attrs):
            if self._read_only:
                self._refuse()
            return super().mkdir(path, attrs)

    return Sftp


async def serve(root, key_folder):
    key = asyncssh.generate_private_key("ssh-ed25519")
    key_path = os.path.join(key_folder, "host_key")
    key.write_private_key(key_path)
    server = await asyncssh.create_server(Server, "127.0.0.1", 0, server_host_keys=[key_path],
                                          sftp_factory=sftp_factory(root), allow_scp=False,
                                          login_timeout=30)
    port = server.sockets[0].getsockname()[1]
    print("PORT %d FINGERPRINT %s" % (port, key.get_fingerprint("sha256")), flush=True)
    loop = asyncio.get_running_loop()
    # Standard input closing (the test ended, or died) stops the server.
    await loop.run_in_executor(None, sys.stdin.read)
    server.close()


def main():
    asyncio.run(serve(sys.argv[1], sys.argv[2]))


if __name__ == "__main__":
    main()
