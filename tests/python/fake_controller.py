"""A controller stand-in on a pseudo-terminal: it records every request frame
the library writes and answers each with a reply of the test's choosing, so
the exact bytes of a call can be checked."""

import os
import select
import threading
import tty


class FakeController:
    def __init__(self, reply=b"%EE!07**\r"):
        self.master, self._slave = os.openpty()
        tty.setraw(self._slave)  # no echo of replies before the library sets the port up
        self.path = os.ttyname(self._slave)
        self.reply = reply
        self.frames = []
        self._pending = b""
        self._lock = threading.Lock()
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()

    def _serve(self):
        while not self._stop.is_set():
            ready, _, _ = select.select([self.master], [], [], 0.05)
            if not ready:
                continue
            try:
                self._pending += os.read(self.master, 4096)
            except OSError:
                return
            while b"\r" in self._pending:
                frame, self._pending = self._pending.split(b"\r", 1)
                with self._lock:
                    self.frames.append(frame + b"\r")
                os.write(self.master, self.reply)

    def take(self):
        """The frames received since the last take."""
        with self._lock:
            frames, self.frames = self.frames, []
        return frames

    def close(self):
        self._stop.set()
        self._thread.join()
        os.close(self.master)
        os.close(self._slave)
