"""ftpcfg probe against real servers on 127.0.0.1: FTP (pyftpdlib) and SFTP (asyncssh).

Usage: test_probe.py [--emulator WINE_RUN] FTPCFG [unittest arguments]

The servers, a port with nobody listening and a listener that never answers
are started here, on ports the system picks, and stopped at the end. With
--emulator the program is a Windows build run under Wine: it probes the same
FTP server, and must refuse SFTP. Only 127.0.0.1 is ever contacted.
"""
import json
import os
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
FTPCFG = None
EMULATOR = None
PASSWORDS = {"writer": "w-pass", "reader": "r-pass"}
WRONG_PASSWORD = "not-the-password"


def windows_path(path):
    """A path as the Windows build sees it under Wine (drive Z: is /)."""
    return "Z:" + path.replace("/", "\\") if EMULATOR else path


def run_ftpcfg(args, password=None, timeout=60):
    command = ([EMULATOR] if EMULATOR else []) + [FTPCFG] + args
    run = subprocess.run(command, input=(password + "\n").encode() if password is not None else b"",
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
    out = run.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
    err = run.stderr.decode("utf-8", "replace").replace("\r\n", "\n")
    return run.returncode, out, err


class Server:
    """A server script as a child process; it stops when its standard input closes."""

    def __init__(self, script, *args):
        self.process = subprocess.Popen([sys.executable, "-B", os.path.join(HERE, script)] + list(args),
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        # One line, "PORT <n>" and for SFTP "FINGERPRINT SHA256:...", once it listens.
        ready = select.select([self.process.stdout], [], [], 30)[0]
        words = self.process.stdout.readline().decode().split() if ready else []
        self.info = dict(zip(words[::2], words[1::2]))
        if "PORT" not in self.info:
            self.stop()
            raise RuntimeError("%s did not start" % script)
        self.port = int(self.info["PORT"])

    def stop(self):
        self.process.stdin.close()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()


class ProbeServers(unittest.TestCase):
    """One FTP and one SFTP server for all cases, over one folder tree each."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="ftpcfg-probe-test-")
        cls.ftp_root = os.path.join(cls.work, "ftp-root")
        cls.sftp_root = os.path.join(cls.work, "sftp-root")
        for root in (cls.ftp_root, cls.sftp_root):
            os.makedirs(os.path.join(root, "upload", "deeper"))
        cls.ftp_log = os.path.join(cls.work, "ftp.log")
        os.makedirs(os.path.join(cls.work, "keys"))
        cls.servers = []
        try:
            cls.ftp = Server("ftp_server.py", cls.ftp_root, cls.ftp_log)
            cls.servers.append(cls.ftp)
            if not EMULATOR:
                cls.sftp = Server("sftp_server.py", cls.sftp_root, os.path.join(cls.work, "keys"))
                cls.servers.append(cls.sftp)
        except Exception:
            cls.tearDownClass()
            raise
        # Bound but not listening: connections are refused, and the port
        # stays ours for the whole run.
        cls.closed = socket.socket()
        cls.closed.bind(("127.0.0.1", 0))
        # Listening, never accepting, never answering.
        cls.silent = socket.socket()
        cls.silent.bind(("127.0.0.1", 0))
        cls.silent.listen(16)

    @classmethod
    def tearDownClass(cls):
        for server in cls.servers:
            server.stop()
        for name in ("closed", "silent"):
            if hasattr(cls, name):
                getattr(cls, name).close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def tearDown(self):
        # After every case the servers hold exactly what they held before.
        for root in (self.ftp_root, self.sftp_root):
            found = sorted(os.path.relpath(os.path.join(folder, name), root)
                           for folder, folders, files in os.walk(root) for name in folders + files)
            self.assertEqual(["upload", os.path.join("upload", "deeper")], found, "left on the server in " + root)

    def probe(self, kind, user="writer", password=None, port=None, directory=None, extra=()):
        args = ["probe", "--type", kind, "--server", "127.0.0.1", "--user", user, "--password-stdin",
                "--port", str(port if port is not None else (self.ftp.port if kind == "ftp" else self.sftp.port))]
        if directory is not None:
            args += ["--dir", directory]
        args += list(extra)
        started = time.monotonic()
        code, out, err = run_ftpcfg(args, PASSWORDS.get(user) if password is None else password)
        self.seconds = time.monotonic() - started
        for text in (out, err):
            for secret in list(PASSWORDS.values()) + [WRONG_PASSWORD]:
                self.assertNotIn(secret, text, "the password must never be printed")
        return code, out, err

    def steps(self, out):
        """The step lines of a text report: name -> (outcome, rest)."""
        found = {}
        for line in out.splitlines():
            parts = line.split(None, 2)
            if line.startswith("  ") and len(parts) >= 2 and parts[1] in ("ok", "FAILED"):
                found[parts[0]] = (parts[1], parts[2] if len(parts) > 2 else "")
        return found


class FtpProbeTest(ProbeServers):
    def test_success_in_a_directory_and_at_the_root(self):
        for directory, shown in (("/upload", '"/upload"'), ("/upload/deeper/", '"/upload/deeper/"'), (None, '"/"')):
            with self.subTest(directory=directory):
                code, out, err = self.probe("ftp", directory=directory)
                self.assertEqual(0, code, out + err)
                self.assertEqual(["resolve", "connect", "login", "directory", "upload", "size", "delete"],
                                 list(self.steps(out)))
                self.assertTrue(all(outcome == "ok" for outcome, _ in self.steps(out).values()), out)
                self.assertIn("Note: plain FTP sends the user name and password over the network unencrypted.", out)
                self.assertIn("OK: the camera can log in and upload to %s." % shown, out)
                self.assertRegex(self.steps(out)["upload"][1], r"ftpcfg-probe-test-\d{8}T\d{6}Z-[0-9a-f]{8}\.txt")

    def test_wrong_password_is_exit_4(self):
        code, out, err = self.probe("ftp", password=WRONG_PASSWORD, directory="/upload")
        self.assertEqual(4, code, out + err)
        self.assertEqual("FAILED", self.steps(out)["login"][0])
        self.assertNotIn("directory", self.steps(out))
        self.assertIn('FAILED: login rejected: the server refused user "writer" with this password.', out)

    def test_missing_directory_is_exit_5(self):
        code, out, err = self.probe("ftp", directory="/missing")
        self.assertEqual(5, code, out + err)
        self.assertEqual("FAILED", self.steps(out)["directory"][0])
        self.assertNotIn("upload", self.steps(out))
        self.assertIn('upload directory not found: "/missing" does not exist on the server', out)

    def test_read_only_user_is_exit_5(self):
        code, out, err = self.probe("ftp", user="reader", directory="/upload")
        self.assertEqual(5, code, out + err)
        self.assertEqual("ok", self.steps(out)["directory"][0])
        self.assertEqual("FAILED", self.steps(out)["upload"][0])
        self.assertIn('no permission to write there: the server refused the test file in "/upload"', out)

    def test_no_write_stops_after_the_directory(self):
        code, out, err = self.probe("ftp", user="reader", directory="/upload", extra=["--no-write"])
        self.assertEqual(0, code, out + err)
        self.assertEqual(["resolve", "connect", "login", "directory"], list(self.steps(out)))

    def test_refused_is_exit_3(self):
        code, out, err = self.probe("ftp", port=self.closed.getsockname()[1])
        self.assertEqual(3, code, out + err)
        self.assertEqual("FAILED", self.steps(out)["connect"][0])
        self.assertIn("FAILED: connection refused", out)

    def test_silence_times_out_after_the_timeout(self):
        code, out, err = self.probe("ftp", port=self.silent.getsockname()[1], extra=["--timeout", "1"])
        self.assertEqual(3, code, out + err)
        self.assertEqual("ok", self.steps(out)["connect"][0])
        self.assertEqual("FAILED", self.steps(out)["login"][0])
        self.assertIn("no answer within 1 second", out)
        self.assertLess(self.seconds, 15 if EMULATOR else 5)

    def test_json_has_every_step(self):
        code, out, err = self.probe("ftp", directory="/upload", extra=["--json"])
        self.assertEqual(0, code, out + err)
        report = json.loads(out)
        self.assertEqual(("ftpcfg-probe", 1, True, 0), (report["format"], report["version"], report["ok"],
                                                         report["exit_code"]))
        self.assertEqual(["resolve", "connect", "login", "directory", "upload", "size", "delete"],
                         [s["step"] for s in report["steps"]])
        self.assertTrue(all(s["ok"] and s["seconds"] >= 0 for s in report["steps"]))
        self.assertFalse(report["test_file_left"])
        self.assertIsNone(report["diagnosis"])

    def test_probes_the_server_a_file_names(self):
        folder = tempfile.mkdtemp(dir=self.work)
        code, out, err = run_ftpcfg(["make", "--type", "ftp", "--server", "127.0.0.1", "--port", str(self.ftp.port),
                                     "--user", "reader", "--password-stdin", "--dir", "/upload/deeper",
                                     "-o", windows_path(folder)], "r-pass")
        self.assertEqual(0, code, out + err)
        code, out, err = run_ftpcfg(["probe", windows_path(folder), "--no-write"])
        self.assertEqual(0, code, out + err)
        self.assertIn('upload directory "/upload/deeper"', out)
        code, out, err = run_ftpcfg(["probe", windows_path(os.path.join(folder, "CFG_FTP.bin"))])
        self.assertEqual(5, code, out + err)
        self.assertNotIn("r-pass", out + err)

    def test_csv_rows_each_get_a_line_and_a_server_is_probed_once(self):
        open(self.ftp_log, "w").close()
        port = self.ftp.port
        rows = [
            "name,type,server,port,user,password,dir",
            "cam1,ftp,127.0.0.1,%d,writer,w-pass,/upload" % port,
            "cam2,ftp,127.0.0.1,%d,writer,w-pass,/upload" % port,   # the same as cam1
            "cam3,ftp,127.0.0.1,%d,writer,%s,/upload" % (port, WRONG_PASSWORD),
            "cam4,ftp,127.0.0.1,%d,writer,w-pass,/missing" % port,
            "cam5,ftp,127.0.0.1,%d,reader,r-pass," % port,
            "cam6,ftp,127.0.0.1,%d,writer,w-pass,/upload/deeper" % port,
            "cam7,ftp,127.0.0.1,%d,writer,w-pass,upload" % port,
            "cam8,ftp,127.0.0.1,%d,writer,w-pass,upload/deeper" % port,
            "cam9,ftp,127.0.0.1,%d,writer,,/upload" % port,          # bad: no password
            "cam10,ftp,127.0.0.1,%d,writer,w-pass,/upload" % self.closed.getsockname()[1],
            "cam11,sftp,127.0.0.1,%d,writer,w-pass,/upload" % (self.closed.getsockname()[1] if EMULATOR
                                                               else self.sftp.port),
        ]
        csv_path = os.path.join(self.work, "devices.csv")
        with open(csv_path, "w") as f:
            f.write("\r\n".join(rows) + "\r\n")
        code, out, err = run_ftpcfg(["probe", "--csv", windows_path(csv_path)])
        self.assertEqual(2, code, out + err)  # the bad row counts first
        self.assertNotIn("w-pass", out + err)
        lines = [line for line in out.splitlines() if not line.startswith("Note:")]
        self.assertEqual(11, len(lines), out)
        expect = {2: ": OK", 3: ": OK", 4: "(exit 4): login rejected", 5: "(exit 5): upload directory not found",
                  6: "(exit 5): no permission to write there", 7: ": OK", 8: ": OK", 9: ": OK",
                  10: "not probed: column 'password': Please enter FTP password.", 11: "(exit 3): connection refused",
                  12: "not probed: this Windows build cannot probe SFTP" if EMULATOR
                  else "s, host key " + self.sftp.info["FINGERPRINT"]}  # only a probe that worked names it
        for line, (number, words) in zip(lines, sorted(expect.items())):
            self.assertRegex(line, r"devices\.csv:%d: cam%d: " % (number, number - 1))
            self.assertIn(words, line)
        with open(self.ftp_log) as f:
            log = f.read().split("\n")
        # Five distinct probes log in as writer: cam1 and cam2 share one.
        self.assertEqual(5, sum(1 for line in log if line == "login writer"), log)
        # Six probes log in (five as writer, one as reader), at most four at a time.
        most = max(int(line.split()[1]) for line in log if line.startswith("sessions"))
        self.assertLessEqual(most, 4)

        rows = rows[:3] + rows[5:6]
        with open(csv_path, "w") as f:
            f.write("\n".join(rows) + "\n")
        code, out, err = run_ftpcfg(["probe", "--csv", windows_path(csv_path), "--json"])
        self.assertEqual(5, code, out + err)
        reports = [json.loads(line) for line in out.splitlines()]
        self.assertEqual([(2, "cam1", 0), (3, "cam2", 0), (4, "cam5", 5)],
                         [(r["line"], r["name"], r["exit_code"]) for r in reports])

    def test_windows_build_refuses_sftp(self):
        if not EMULATOR:
            self.skipTest("the Windows build only")
        code, out, err = run_ftpcfg(["probe", "--type", "sftp", "--server", "127.0.0.1", "--port", "22",
                                     "--user", "u", "--password-stdin"], "p")
        self.assertEqual(2, code, out + err)
        self.assertIn("cannot probe SFTP", err)
        self.assertIn("Linux build", err)


class SftpProbeTest(ProbeServers):
    def setUp(self):
        if EMULATOR:
            self.skipTest("the Windows build does not probe SFTP")

    def test_success_prints_the_host_key(self):
        for directory in ("/upload", "upload/deeper", None):
            with self.subTest(directory=directory):
                code, out, err = self.probe("sftp", directory=directory)
                self.assertEqual(0, code, out + err)
                self.assertEqual(["resolve", "connect", "handshake", "login", "directory", "upload", "size",
                                  "delete"], list(self.steps(out)))
                self.assertIn("Server host key: %s\n" % self.sftp.info["FINGERPRINT"], out)
                self.assertNotIn("unencrypted", out)

    def test_failures(self):
        cases = [
            (dict(password=WRONG_PASSWORD), 4, "login", "login rejected"),
            (dict(directory="/missing"), 5, "directory", 'upload directory not found: "/missing"'),
            (dict(user="reader", directory="/upload"), 5, "upload", "no permission to write there"),
            (dict(port=self.closed.getsockname()[1]), 3, "connect", "connection refused"),
            (dict(port=self.silent.getsockname()[1], extra=["--timeout", "1"]), 3, "handshake",
             "no answer within 1 second"),
        ]
        for kwargs, want_code, failed_step, words in cases:
            with self.subTest(failed_step=failed_step):
                code, out, err = self.probe("sftp", **kwargs)
                self.assertEqual(want_code, code, out + err)
                self.assertEqual("FAILED", self.steps(out)[failed_step][0], out)
                self.assertIn(words, out)
                self.assertLess(self.seconds, 5)

    def test_no_write_with_a_read_only_user(self):
        code, out, err = self.probe("sftp", user="reader", directory="/upload", extra=["--no-write", "--json"])
        self.assertEqual(0, code, out + err)
        report = json.loads(out)
        self.assertEqual(["resolve", "connect", "handshake", "login", "directory"], [s["step"] for s in report["steps"]])
        self.assertEqual(self.sftp.info["FINGERPRINT"], report["host_key"])


if __name__ == "__main__":
    arguments = sys.argv[1:]
    if arguments[:1] == ["--emulator"]:
        EMULATOR = arguments[1]
        arguments = arguments[2:]
    if not arguments:
        sys.exit(__doc__)
    FTPCFG = arguments[0]
    unittest.main(argv=[sys.argv[0]] + arguments[1:], verbosity=2)
