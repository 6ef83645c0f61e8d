"""What the tools say when something is wrong: a line with what to do next, and a status that scripts can tell apart."""

import os
import pty
import select
import signal
import socket
import subprocess
import tempfile
import unittest

import nvr
from camera import CAMERA, Camera, free_ports

LIMIT = 40  # seconds
SMALL = ("--size", "320x240", "--fps", "15")

DONE, FAILED, USAGE, NO_LOGIN = 0, 1, 2, 3

# Arguments, and what stands behind "netserver-camera: ", as a regular expression.
CAMERA_USAGE = [
    (["--bogus"], r"The following argument was not expected: --bogus; --help lists the options"),
    (["word"], r"The following argument was not expected: word; --help lists the options"),
    (["--http-port"], r"--http-port: 1 required N missing; --help lists the options"),
    (["--http-port", "0"], r"--http-port: Value 0 not in range 1 to 65535; --help lists the options"),
    (["--fps", "many"], r"--fps: Value many not in range 1 to 60; --help lists the options"),
    (["--size", "1"], r"--size: '1' is not of the form 1280x720; --help lists the options"),
    (["--size", "2x2"],
     r"--size: both sides must be multiples of 4 from 64 to 4096, not 2x2; --help lists the options"),
    (["--http-port", "9000", "--rtsp-port", "9000"],
     r"--http-port and --rtsp-port must differ; --help lists the options"),
    (["--user", "me"], r"--user: the argument is not of the form NAME:PASSWORD; --help lists the options"),
    (["--ptz", "some"], r"--ptz: 'some' is none of none, integrated, rs485, both; --help lists the options"),
    (["--source", "tape"],
     r"--source: 'tape' is none of test, file:PATH, v4l2:DEVICE, rtsp://\.\.\.; --help lists the options"),
    (["--source", "file:/nonexistent"],
     r"--source: cannot read the file '/nonexistent'; check its path and its rights; --help lists the options"),
    (["--web-root", "/nonexistent"],
     r"--web-root: no directory '/nonexistent'; leave it out for the built-in pages; --help lists the options"),
]

# The same for "netserver-nvr: ".
NVR_USAGE = [
    ([], r"A subcommand is required; --help tells how it is used"),
    (["dance"], r"A subcommand is required; --help tells how it is used"),
    (["login"], r"--host is required; --help tells how it is used"),
    (["--host", "camera", "get"], r"KEY is required; --help tells how it is used"),
    (["--host", "camera", "get", "nix"],
     r"'nix' is no key of a Get document; known are [A-Za-z0-9, ]+; --help tells how it is used"),
    (["--host", "camera", "--port", "0", "login"],
     r"--port: Value 0 not in range 1 to 65535; --help tells how it is used"),
    (["--host", "camera", "get", "ipv4", "--field", "x"],
     r"--field: 'x' is not of the form NAME=VALUE; --help tells how it is used"),
    (["--host", "camera", "--user", "a:b", "login"],
     r"--user: a name with a colon cannot be sent; --help tells how it is used"),
    (["--host", "no.such.host.invalid", "login"],
     r"--host: 'no\.such\.host\.invalid' is no IPv4 address and no name that is known; check its spelling, or give the "
     r"address"),
    (["--host", "camera", "set", "/nonexistent"], r"cannot read '/nonexistent': No such file or directory"),
    (["--host", "camera", "--trace", "/nonexistent/t", "login"],
     r"--trace: cannot write '/nonexistent/t': No such file or directory; give another file"),
    (["watch", "--cameras", "/nonexistent"], r"--cameras: cannot read '/nonexistent': No such file or directory"),
]


def run(*command):
    result = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True, timeout=LIMIT, env=nvr.environment())
    return result.returncode, result.stdout, result.stderr


class Errors(unittest.TestCase):
    def setUp(self):
        directory = tempfile.TemporaryDirectory()
        self.addCleanup(directory.cleanup)
        self.directory = directory.name

    def path(self, name, text=None):
        path = os.path.join(self.directory, name)
        if text is not None:
            with open(path, "w") as file:
                file.write(text)
        return path

    def check(self, result, status, name, pattern):
        """Nothing on standard output, one line on standard error."""
        self.assertEqual((status, ""), result[:2], result[2])
        self.assertRegex(result[2], r"\A%s: %s\n\Z" % (name, pattern))


class CameraErrors(Errors):
    def camera(self, *arguments, before=(), data=None):
        http, rtsp = free_ports(2)
        return run(*before, CAMERA, *SMALL, "--http-port", str(http), "--rtsp-port", str(rtsp),
                   "--data-dir", data or self.path("data"), *arguments)

    def check_start(self, pattern, *arguments, **options):
        self.check(self.camera(*arguments, **options), FAILED, "netserver-camera", pattern)

    def without(self, *capabilities):
        """A way to run a program that lacks rights of root."""
        if os.geteuid() != 0:
            return ()
        return ("setpriv", "--bounding-set=" + ",".join("-" + name for name in capabilities))

    def test_bad_usage_has_status_2(self):
        for arguments, pattern in CAMERA_USAGE:
            with self.subTest(arguments):
                self.check(run(CAMERA, *arguments), USAGE, "netserver-camera", pattern)

    def test_version_and_help_go_to_standard_output(self):
        self.assertRegex(run(CAMERA, "--version")[1], r"\Anetserver-camera \d+\.\d+\.\d+\n\Z")
        for option in ("--version", "--help"):
            status, out, err = run(CAMERA, option)
            self.assertEqual((DONE, ""), (status, err))
            self.assertIn("netserver-camera", out)

    def test_a_taken_port(self):
        for name, option in (("HTTP", "--http-port"), ("RTSP", "--rtsp-port")):
            with self.subTest(name), socket.socket() as taken:
                taken.bind(("", 0))
                taken.listen()
                port = str(taken.getsockname()[1])
                result = run(CAMERA, *SMALL, "--data-dir", self.path("data"), option, port,
                             {"HTTP": "--rtsp-port", "RTSP": "--http-port"}[name], str(free_ports(1)[0]))
                self.check(result, FAILED, "netserver-camera",
                           r"%s port %s cannot be used: Address already in use; end the program that has it, or "
                           r"choose another one with %s" % (name, port, option))

    def test_a_port_that_needs_a_right(self):
        namespace = ("unshare", "--net") if os.geteuid() == 0 else ("unshare", "--net", "--map-current-user")
        if run(*namespace, "true")[0] != 0:
            self.skipTest("the kernel does not allow a network namespace here")
        result = run(*namespace, *self.without("net_bind_service"), CAMERA, "--http-port", "80", "--data-dir",
                     self.path("data"))
        self.check(result, FAILED, "netserver-camera",
                   r"HTTP port 80 cannot be used: Permission denied; ports below 1024 need a right of their own, "
                   r"choose another one with --http-port")

    def test_a_data_directory_that_cannot_be_made(self):
        file = self.path("file", "")
        self.check_start(r"%s: Not a directory; choose a directory that you may write to with --data-dir" % file,
                         data=file)
        self.check_start(r"%s: Not a directory; choose a directory that you may write to with --data-dir" %
                         (file + "/data"), data=file + "/data")

    def test_a_data_directory_that_cannot_be_written(self):
        data = self.path("data")
        os.mkdir(data, 0o500)
        self.check_start(r"'%s/camera\.db' cannot be opened: unable to open database file; check the rights of its "
                         r"directory and the free space there" % data, before=self.without("dac_override"), data=data)

    def test_a_full_disk(self):
        mount = ["unshare", "--mount", "--map-root-user"]
        if os.geteuid() == 0:
            mount.remove("--map-root-user")
        data = self.path("data")
        os.mkdir(data)
        script = "mount -t tmpfs -o size=16k none '%s' && exec \"$@\"" % data
        if run(*mount, "sh", "-c", script, "sh", "true")[0] != 0:
            self.skipTest("the kernel does not allow a mount namespace here")
        self.check_start(r"'%s/camera\.db' cannot be written: [^;]+; check the rights of its directory and the free "
                         r"space there" % data, before=(*mount, "sh", "-c", script, "sh"), data=data)

    def test_a_data_directory_of_another_camera(self):
        with Camera(*SMALL) as other:
            data = os.path.dirname(other.data())
            self.check_start(r"%s: is in use by another camera; give this one another --data-dir" % data, data=data)

    def test_damaged_settings(self):
        data = self.path("data")
        os.mkdir(data)
        self.path("data/camera.db", "no database\n" * 100)
        self.check_start(r"'%s/camera\.db' is damaged \([^)]+\); move it away to start with the defaults" % data,
                         data=data)

    def test_speech_that_cannot_be_written(self):
        self.check_start(r"'/nonexistent/a\.wav' cannot be written: No such file or directory; give --talk-out another "
                         r"file", "--talk-out", "/nonexistent/a.wav")

    def test_sources_that_give_nothing(self):
        text = self.path("text", "no media\n")
        unused = free_ports(1)[0]
        for source, pattern in (
                ("file:" + text, r"--source: %s: .+; give a file that holds pictures, or install the GStreamer plug-in "
                                 r"that reads it" % text),
                ("v4l2:/dev/nonexistent", r"--source: .+; 'ls /dev/video\*' lists the devices, and members of the group "
                                          r"'video' may use them"),
                ("rtsp://me:secret@127.0.0.1:%d/" % unused, r"--source: (?!.*secret).+; check that it is on, and the "
                                                            r"address, name and password in its URL")):
            with self.subTest(source):
                self.check_start(pattern, "--source", source)

    def test_a_source_that_takes_long_is_told(self):
        with socket.create_server(("127.0.0.1", 0)) as silent:
            http, rtsp = free_ports(2)
            source = "rtsp://127.0.0.1:%d/" % silent.getsockname()[1]
            with subprocess.Popen([CAMERA, "--http-port", str(http), "--rtsp-port", str(rtsp), "--data-dir",
                                   self.path("data"), "--source", source], stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True) as process:
                self.assertEqual("netserver-camera: waiting for the first pictures of the source, up to 20 seconds\n",
                                 process.stderr.readline())
                process.terminate()
                self.assertEqual(("", ""), process.communicate(timeout=LIMIT))
                self.assertEqual(DONE, process.returncode)


class NvrErrors(Errors):
    def check_nvr(self, result, status, pattern):
        self.check(result, status, "netserver-nvr", pattern)

    def test_bad_usage_has_status_2(self):
        for arguments, pattern in NVR_USAGE:
            with self.subTest(arguments):
                self.check_nvr(nvr.run(*arguments), USAGE, pattern)

    def test_version_and_help_go_to_standard_output(self):
        self.assertRegex(nvr.run("--version")[1], r"\Anetserver-nvr \d+\.\d+\.\d+\n\Z")
        for arguments in (["--version"], ["--help"], ["watch", "--help"]):
            status, out, err = nvr.run(*arguments)
            self.assertEqual((DONE, ""), (status, err))
            self.assertNotEqual("", out)

    def test_no_camera_at_that_address(self):
        port = free_ports(1)[0]
        self.check_nvr(nvr.run("--host", "127.0.0.1", "--port", str(port), "login"), NO_LOGIN,
                       r"login failed with code 4: no answer that can be read: check --host and --port, and that the "
                       r"camera has ONVIF switched on \(127\.0\.0\.1:%d gave no answer to GetProfiles within 0\.\d s\)" %
                       port)

    def test_no_onvif_at_that_address(self):
        with Camera(*SMALL) as camera:
            self.check_nvr(nvr.run("--host", "127.0.0.1", "--port", str(camera.http), "login"), NO_LOGIN,
                           r"login failed with code \d+: .*check --.*")

    def test_a_wrong_password(self):
        with nvr.Simulator() as camera:
            self.check_nvr(nvr.run(*camera.login(), "login", password="wrong"), NO_LOGIN,
                           r"login failed with code 401: the camera refuses the user name or the password; a clock that "
                           r"differs from this machine's has the same effect")

    def test_what_the_camera_has_not(self):
        with nvr.Simulator() as camera:
            self.check_nvr(camera.run("get", "streamURI", "--index", "9"), USAGE,
                           r"there is no profile 9: the camera has 2, counted from 0; 'login' lists them")
            self.check_nvr(camera.run("goto", "nowhere"), FAILED,
                           r"gotoPreset: fault 5: No such preset")

    def test_a_file_that_names_cameras_badly(self):
        self.check_nvr(nvr.run("watch", "--cameras", self.path("empty", "# none\n")), USAGE,
                       r".*/empty: it names no camera")
        self.check_nvr(nvr.run("watch", "--cameras", self.path("port", "camera:x\n")), USAGE,
                       r".*/port: line 1: 'x' is no port")

    def test_a_watch_tells_of_each_camera_that_it_cannot_log_in_to(self):
        ports = free_ports(2)
        cameras = self.path("cameras", "".join("127.0.0.1:%d\n" % port for port in ports))
        status, out, err = nvr.run("watch", "--cameras", cameras)
        self.assertEqual((NO_LOGIN, ""), (status, out))
        lines = err.splitlines()
        self.assertEqual(2, len(lines), err)
        for port, line in zip(ports, lines):
            self.assertTrue(line.startswith("netserver-nvr: 127.0.0.1:%d: login failed with code 4: " % port), line)


class OnATerminal(Errors):
    """What a person who waits sees on standard error."""

    def start(self, *command):
        """@return the process, and the terminal that it writes to"""
        terminal, its_end = pty.openpty()
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=its_end,
                                   env=nvr.environment())
        os.close(its_end)
        self.addCleanup(os.close, terminal)
        self.addCleanup(process.stdout.close)
        return process, terminal

    def read_until(self, terminal, text):
        shown = b""
        while text not in shown.decode():
            self.assertTrue(select.select([terminal], [], [], LIMIT)[0], shown)
            shown += os.read(terminal, 4096)
        return shown.decode()

    def test_the_camera_tells_where_its_page_is(self):
        http, rtsp = free_ports(2)
        process, terminal = self.start(CAMERA, *SMALL, "--http-port", str(http), "--rtsp-port", str(rtsp), "--data-dir",
                                       self.path("data"))
        try:
            self.read_until(terminal, "netserver-camera: the page is http://localhost:%d/, Ctrl-C ends the camera" % http)
        finally:
            process.terminate()
            process.wait(LIMIT)

    def test_a_watch_counts_the_cameras(self):
        with nvr.Simulator() as camera:
            unused = free_ports(1)[0]
            cameras = self.path("cameras", "127.0.0.1:%d\n127.0.0.1:%d admin\n" % (unused, camera.port))
            process, terminal = self.start(nvr.NVR, "watch", "--cameras", cameras)
            try:
                shown = self.read_until(terminal, "watching 1 of 2, Ctrl-C ends it")
            finally:
                process.send_signal(signal.SIGINT)
                process.wait(LIMIT)
            self.assertIn("netserver-nvr: logging in to 127.0.0.1:%d (1 of 2)" % unused, shown)
            self.assertIn("netserver-nvr: logging in to 127.0.0.1:%d (2 of 2)" % camera.port, shown)


if __name__ == "__main__":
    unittest.main(verbosity=2)
