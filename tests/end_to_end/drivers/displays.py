"""Private X servers for one case: Xvfb (or Xephyr) on a display number of its own, taken
at random from a high range where neither a lock file nor a socket is (the shell scripts
take the low numbers), started again on another should a server win the number meanwhile."""
import os
import random
import subprocess
import tempfile

from drivers.common import wait_until


def answers(name):
    return subprocess.run(["xdpyinfo", "-display", name], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


def free_display_number():
    """A display number from the high range where neither a lock file nor a socket is."""
    while True:
        number = random.randrange(200, 1000)
        if not any(os.path.exists(path % number) for path in ("/tmp/.X%d-lock", "/tmp/.X11-unix/X%d")):
            return number


class XServer:
    def __init__(self, width=1024, height=768, server="Xvfb", extra=(), screen_args=None, env=None):
        """screen_args replaces the -screen arguments made of width and height; env is the
        server's environment (a nested Xephyr's DISPLAY is its host)."""
        self.size = (width, height)
        for _ in range(10):
            self.name = ":%d" % free_display_number()
            self.log = tempfile.TemporaryFile()
            screen = ["-screen", "0", "%dx%dx24" % self.size] if server == "Xvfb" else ["-screen", "%dx%d" % self.size]
            if screen_args is not None:
                screen = list(screen_args)
            self.process = subprocess.Popen([server, self.name, *screen, "-nolisten", "tcp", "-noreset", *extra],
                                            stdout=subprocess.DEVNULL, stderr=self.log, env=env)
            if wait_until(lambda: self.process.poll() is not None or answers(self.name), 10) and \
                    self.process.poll() is None:
                return
            self.stop()
        self.log.seek(0)
        raise AssertionError("%s did not start: %s" % (server, self.log.read()[-300:].decode(errors="replace")))

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait()
