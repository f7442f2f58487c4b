#!/usr/bin/python3
"""A throw-away FTP server on loopback for the FTP client's tests and benchmark.

  ftpserver.py start STATEFILE   starts the server in the background and returns
                                 once it listens; STATEFILE then holds key=value
                                 lines: pid, port, root, log, user, password
  ftpserver.py stop STATEFILE    stops it and removes its root folder
  ftpserver.py serve STATEFILE   runs in the foreground (what start runs)

Every command the server receives is appended to the log file, one per line,
with the password hidden, so tests can see what reached the server.

Names travel as UTF-8, and the bytes of a name that is not valid UTF-8 are
kept both ways, as the file system holds them.

A download can be scripted: the JSON file named by the state's "script" key
maps a file name to how it is sent, for example
  {"big.bin": {"size": 1000, "announce": 1000,
               "pieces": [[0, 400], [0.5, 600]], "end": "226 Transfer complete."}}
"size" is the SIZE reply's figure (false: SIZE is refused), "announce" the
figure of the 150 reply's "(N bytes)", each piece [pause before it in seconds,
byte count] is taken from the file in turn, and "end" is the closing reply,
"426" to abort the data connection after the pieces, or "hangup" to close the
control connection instead of replying.
The server ends by itself after an hour, so a lost one never lingers.
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

USER = "qv user"
PASSWORD = "p@ss:w0rd"
LIFETIME = 3600


def read_state(path):
    state = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition("=")
            state[key] = value
    return state


def serve(state_path):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import ThreadedFTPServer

    root = tempfile.mkdtemp(prefix="qv-ftp-root-")
    log_path = state_path + ".commands"
    script_path = state_path + ".script"
    open(log_path, "w").close()
    if os.path.exists(script_path):
        os.remove(script_path)

    def scripted(path):
        try:
            with open(script_path, encoding="utf-8") as f:
                steps = json.load(f)
        except (OSError, ValueError):
            return None
        return steps.get(os.path.basename(path).encode("utf-8", "surrogateescape")
                         .decode("utf-8", "replace"))

    class ScriptedProducer:
        def __init__(self, handler, data, step):
            self.handler = handler
            self.data = data
            self.pieces = list(step.get("pieces", [[0, len(data)]]))
            self.end = step.get("end", "")
            self.pos = 0

        def more(self):
            if not self.pieces:
                if self.end == "426":
                    raise RuntimeError("the script aborts the transfer")
                if self.end == "hangup":
                    self.handler.close()
                return b""
            pause, count = self.pieces.pop(0)
            if pause:
                time.sleep(pause)
            chunk = self.data[self.pos:self.pos + count]
            self.pos += count
            return chunk

    class LoggingHandler(FTPHandler):
        unicode_errors = "surrogateescape"
        closing_reply = None
        announce = None

        def pre_process_command(self, line, cmd, arg):
            shown = "PASS ******" if cmd == "PASS" else line
            with open(log_path, "a", encoding="utf-8", errors="surrogateescape") as log:
                log.write(shown + "\n")
            return super().pre_process_command(line, cmd, arg)

        def push(self, s):
            # FTPHandler.push would refuse a name's kept bytes.
            super(FTPHandler, self).push(s.encode("utf8", self.unicode_errors))

        def respond(self, resp, *args, **kwargs):
            if self.announce is not None and resp[:3] in ("125", "150"):
                resp = "%s Opening data connection (%d bytes)." % (resp[:3], self.announce)
                self.announce = None
            elif self.closing_reply is not None and resp.startswith("226 "):
                resp, self.closing_reply = self.closing_reply, None
            return super().respond(resp, *args, **kwargs)

        def ftp_SIZE(self, path):
            step = scripted(path)
            if step is None or "size" not in step:
                return super().ftp_SIZE(path)
            if step["size"] is False:
                return self.respond("502 SIZE not implemented.")
            return self.respond("213 %d" % step["size"])

        def ftp_RETR(self, file):
            step = scripted(file)
            if step is None:
                return super().ftp_RETR(file)
            with open(file, "rb") as f:
                data = f.read()
            if step.get("announce") is not None:
                self.announce = step["announce"]
            end = step.get("end", "")
            if end and end[:3] not in ("426", "han"):
                self.closing_reply = end
            producer = ScriptedProducer(self, data, step)
            self.push_dtp_data(producer, isproducer=True, cmd="RETR")
            return file

    authorizer = DummyAuthorizer()
    authorizer.add_user(USER, PASSWORD, root, perm="elradfmwMT")
    LoggingHandler.authorizer = authorizer
    LoggingHandler.banner = "qv test server ready"
    # A thread for each client, so a scripted pause holds up only its own transfer.
    server = ThreadedFTPServer(("127.0.0.1", 0), LoggingHandler)
    port = server.socket.getsockname()[1]

    temp = state_path + ".tmp"
    with open(temp, "w", encoding="utf-8") as f:
        f.write(f"pid={os.getpid()}\nport={port}\nroot={root}\nlog={log_path}\n"
                f"user={USER}\npassword={PASSWORD}\nscript={script_path}\n")
    os.replace(temp, state_path)

    threading.Timer(LIFETIME, lambda: os.kill(os.getpid(), signal.SIGTERM)).start()
    signal.signal(signal.SIGTERM, lambda *_: (shutil.rmtree(root, True), os._exit(0)))
    server.serve_forever(handle_exit=False)


def start(state_path):
    if os.path.exists(state_path):
        os.remove(state_path)
    with open(state_path + ".out", "w") as out:
        subprocess.Popen([sys.executable, os.path.abspath(__file__), "serve", state_path],
                         stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                         start_new_session=True)
    deadline = time.time() + 20
    while time.time() < deadline:
        if os.path.exists(state_path):
            return 0
        time.sleep(0.05)
    sys.stderr.write("the FTP server did not start; see %s.out\n" % state_path)
    return 1


def stop(state_path):
    if not os.path.exists(state_path):
        return 0
    state = read_state(state_path)
    try:
        os.kill(int(state["pid"]), signal.SIGTERM)
    except (ProcessLookupError, KeyError, ValueError):
        pass
    shutil.rmtree(state.get("root", ""), ignore_errors=True)
    os.remove(state_path)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("start", "stop", "serve"):
        sys.stderr.write(__doc__)
        sys.exit(2)
    verb, path = sys.argv[1], os.path.abspath(sys.argv[2])
    if verb == "serve":
        serve(path)
    else:
        sys.exit(start(path) if verb == "start" else stop(path))
