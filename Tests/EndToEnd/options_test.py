"""The command line, the start and the end of the camera."""

import http.client
import os
import signal
import socket
import subprocess
import tempfile
import threading
import time
import unittest

from camera import CAMERA, Camera, decode, free_ports, odd_steps, played_times, run, streams_of

SMALL = ("--size", "320x240", "--fps", "15")


class Ending(unittest.TestCase):
    def check(self, number):
        with Camera(*SMALL) as camera:
            client = subprocess.Popen(["ffmpeg", "-nostdin", "-v", "quiet", "-rtsp_transport", "tcp", "-i",
                                       camera.url(), "-f", "null", "-progress", "pipe:1", "-"],
                                      stdin=subprocess.DEVNULL, stdout=subprocess.PIPE)
            try:
                client.stdout.readline()  # it plays
                with socket.create_connection(("127.0.0.1", camera.http)):  # and a silent client hangs on
                    status, seconds, _ = camera.stop(number)
            finally:
                client.kill()
                client.wait()
                client.stdout.close()
            self.assertEqual(0, status, camera.log())
            self.assertLess(seconds, 2)
            for port in (camera.http, camera.rtsp):
                with self.assertRaises(ConnectionRefusedError):
                    socket.create_connection(("127.0.0.1", port), 1)

    def test_sigterm_ends_it_within_two_seconds(self):
        self.check(signal.SIGTERM)

    def test_sigint_ends_it_within_two_seconds(self):
        self.check(signal.SIGINT)

    def test_clients_that_wait_for_pictures_do_not_delay_the_end(self):
        with Camera(*SMALL) as camera:
            served = threading.Semaphore(0)
            clients = [threading.Thread(target=self.ask_for_pictures, args=(camera, served)) for _ in range(8)]
            for client in clients:
                client.start()
            for _ in range(2 * len(clients)):
                self.assertTrue(served.acquire(timeout=20))
            status, seconds, _ = camera.stop(signal.SIGTERM)
            for client in clients:
                client.join()
            self.assertEqual(0, status, camera.log())
            self.assertLess(seconds, 2)

    @staticmethod
    def ask_for_pictures(camera, served):
        """One behind the other, until the camera is gone."""
        try:
            while True:
                camera.get("GetSnapshot")
                served.release()
        except (OSError, http.client.HTTPException):
            pass


class Arguments(unittest.TestCase):
    def test_bad_arguments_exit_with_2(self):
        for arguments in (["--bogus"], ["--size", "1"], ["--source", "tape"], ["--source", "file:/nonexistent"],
                          ["--http-port", "0"], ["--user", "x"], ["--fps", "many"], ["word"]):
            with self.subTest(arguments):
                result = run(CAMERA, *arguments, limit=10)
                self.assertEqual(2, result.returncode)
                self.assertEqual("", result.stdout)
                self.assertIn(arguments[0].lstrip("-"), result.stderr)

    def test_help_exits_with_0(self):
        result = run(CAMERA, "--help", limit=10)
        self.assertEqual((0, ""), (result.returncode, result.stderr))
        self.assertIn("--rtsp-port", result.stdout)

    def test_taken_port_exits_with_1(self):
        with tempfile.TemporaryDirectory() as data:
            for option, name in (("--http-port", "HTTP"), ("--rtsp-port", "RTSP")):
                other = {"--http-port": "--rtsp-port", "--rtsp-port": "--http-port"}[option]
                with self.subTest(name), socket.socket() as taken:
                    taken.bind(("", 0))
                    taken.listen()
                    port = taken.getsockname()[1]
                    result = run(CAMERA, option, str(port), other, str(free_ports(1)[0]), "--data-dir", data)
                    self.assertEqual(1, result.returncode)
                    self.assertEqual("", result.stdout)
                    self.assertIn("%s port %d cannot be used: Address already in use" % (name, port), result.stderr)

    def test_unreadable_media_exit_with_1(self):
        with tempfile.TemporaryDirectory() as data:
            text = os.path.join(data, "text")
            with open(text, "w") as file:
                file.write("no media\n")
            http, rtsp = free_ports(2)
            for source in ("file:" + text, "v4l2:/dev/nonexistent"):
                with self.subTest(source):
                    result = run(CAMERA, "--http-port", str(http), "--rtsp-port", str(rtsp), "--data-dir", data,
                                 "--source", source)
                    self.assertEqual((1, ""), (result.returncode, result.stdout))
                    self.assertIn("netserver-camera: ", result.stderr)


class Serving(unittest.TestCase):
    def test_no_rtsp_auth_plays_without_a_login(self):
        with Camera(*SMALL, "--no-rtsp-auth") as camera:
            self.assertEqual((0, ""), decode(camera.url(user=""), "tcp", 20))
            self.assertEqual(401, camera.get("GetDeviceInfo", None)[0], "HTTP still needs one")

    def test_compat_plays_with_the_old_audio_clock(self):
        with Camera(*SMALL, "--compat") as camera:
            self.assertEqual((0, ""), decode(camera.url(), "tcp", 30))
            sound = played_times(camera.url(), "tcp", 2)["audio"]
            self.assertGreaterEqual(len(sound), 30)
            self.assertEqual({sound[0]}, set(sound), "every sound packet carries the same time stamp")
            # Methods count by their first letters.
            answer = camera.rtsp_exchange("GET_PARAMETER %s RTSP/1.0\r\nCSeq: 7\r\n\r\n" % camera.url(user=""))
            self.assertIn("CSeq: 0\r\n", answer)

    def test_standard_methods_are_compared_whole(self):
        with Camera(*SMALL) as camera:
            answer = camera.rtsp_exchange("GET_PARAMETER %s RTSP/1.0\r\nCSeq: 7\r\n\r\n" % camera.url(user=""))
            self.assertIn("CSeq: 7\r\n", answer)

    def test_web_root_is_served(self):
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, "index.html"), "w") as page:
                page.write("my page")
            with Camera(*SMALL, "--web-root", root) as camera:
                self.assertEqual((200, b"my page"), camera.get("", None)[::2])

    def test_reboot_starts_everything_again(self):
        with Camera(*SMALL) as camera:
            self.assertEqual(200, camera.get("Reboot")[0])
            deadline = time.monotonic() + 20
            down = False
            while time.monotonic() < deadline:
                try:
                    socket.create_connection(("127.0.0.1", camera.rtsp), 1).close()
                    if down:
                        break
                except OSError:
                    down = True
            self.assertTrue(down, "it never went down")
            self.assertEqual((0, ""), decode(camera.url(), "tcp", 20))
            self.assertEqual(200, camera.get("GetDeviceInfo")[0])
            self.assertEqual((0, b""), camera.stop()[::2], "one ready line only")


class Sources(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.directory = tempfile.TemporaryDirectory()
        cls.addClassCleanup(cls.directory.cleanup)

    def media(self, name, *arguments):
        path = os.path.join(self.directory.name, name)
        result = run("ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=320x180:r=25:d=1",
                     *arguments, path)
        self.assertEqual(0, result.returncode, result.stderr)
        return path

    def check_loops(self, path):
        # The file lasts a second: five seconds hold several beginnings.
        with Camera(*SMALL, "--source", "file:" + path) as camera:
            self.assertEqual((0, ""), decode(camera.url(), "tcp", 30))
            times = played_times(camera.url(), "tcp", 5)
            self.assertGreaterEqual(len(times["video"]), 60)
            odd, missing = odd_steps(times["video"], 1 / 15, 0.004)
            self.assertEqual([], odd)
            self.assertLess(missing, 6)
            self.assertEqual(([], 0), odd_steps(times["audio"], 0.040, 0.0015))

    def test_file_loops_without_a_jump(self):
        # Pictures in an order of their own, and sound that outlasts them.
        self.check_loops(self.media("sound.mp4", "-f", "lavfi", "-i", "sine=d=1.2", "-c:v", "libx264", "-bf", "2",
                                    "-c:a", "aac"))

    def test_file_without_sound_gets_silence(self):
        self.check_loops(self.media("silent.mkv", "-c:v", "mpeg4"))

    def test_another_camera_is_a_source(self):
        with Camera(*SMALL) as first:
            with Camera("--size", "160x120", "--fps", "10", "--source", first.url("/live/ch1/sub")) as second:
                found = streams_of(second.url(), "tcp")
                self.assertEqual((160, 120), (found["video"]["width"], found["video"]["height"]))
                self.assertEqual("pcm_alaw", found["audio"]["codec_name"])
                self.assertEqual((0, ""), decode(second.url(), "tcp", 20))

    def test_source_that_goes_away_is_found_again(self):
        http, rtsp = free_ports(2)
        with tempfile.TemporaryDirectory() as data:
            def start():
                process = subprocess.Popen([CAMERA, "--http-port", str(http), "--rtsp-port", str(rtsp), "--data-dir",
                                            data, *SMALL], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
                self.assertTrue(process.stdout.readline().startswith(b"ready"))
                return process

            first = start()
            try:
                source = "rtsp://admin:admin@127.0.0.1:%d/live/ch1/sub" % rtsp
                with Camera("--size", "160x120", "--fps", "10", "--source", source) as second:
                    first.terminate()
                    first.wait(10)
                    first.stdout.close()
                    first = start()
                    deadline = time.monotonic() + 40
                    result = (1, "")
                    while result != (0, "") and time.monotonic() < deadline:
                        result = decode(second.url(), "tcp", 20)
                    self.assertEqual((0, ""), result, second.log())
            finally:
                first.terminate()
                first.wait(10)
                first.stdout.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
