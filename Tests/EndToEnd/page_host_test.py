"""The host of docs/host.md, compiled: what its pieces promise."""

import os
import re
import socket
import subprocess
import tempfile
import time
import unittest
import urllib.error
import urllib.request

from camera import CLIENT_LIMIT, free_ports, run, streams_of

HOST = os.environ["NETSERVER_PAGE_HOST"]


def media(directory):
    pictures = os.path.join(directory, "pictures.h264")
    result = run("ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc2=s=320x240:rate=25", "-t", "1",
                 "-pix_fmt", "yuv420p", "-c:v", "libx264", "-threads", "1", "-g", "1", "-x264-params", "slices=1", "-f",
                 "h264", pictures)
    assert result.returncode == 0, result.stderr
    with open(pictures, "rb") as file:
        four = re.sub(rb"\x00?\x00\x00\x01", b"\x00\x00\x00\x01", file.read())
    with open(pictures, "wb") as file:
        file.write(four)
    result = run("ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc2=s=320x240", "-frames:v", "1",
                 os.path.join(directory, "picture.jpg"))
    assert result.returncode == 0, result.stderr


class PageHost(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.http, cls.rtsp = free_ports(2)
        cls.directory = tempfile.TemporaryDirectory()
        media(cls.directory.name)
        cls.host = subprocess.Popen([HOST], cwd=cls.directory.name, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    env={"HTTP_PORT": str(cls.http), "RTSP_PORT": str(cls.rtsp)})
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            try:
                socket.create_connection(("127.0.0.1", cls.rtsp), 5).close()
                return
            except OSError:
                time.sleep(0.05)

    @classmethod
    def tearDownClass(cls):
        cls.host.kill()
        cls.host.wait()
        cls.directory.cleanup()

    def get(self, path, login="admin:secret", body=None):
        result = subprocess.run(["curl", "--silent", "--max-time", "10", "--user", login, "--write-out", "%{stderr}%{http_code}",
                                 *(["--data-binary", body] if body else []), "http://127.0.0.1:%d/%s" % (self.http, path)],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=CLIENT_LIMIT)
        return int(result.stderr), result.stdout

    def test_knows_its_user(self):
        status, body = self.get("GetDeviceInfo")
        self.assertEqual(200, status)
        self.assertIn(b"<![CDATA[My camera]]>", body)
        for login in ("admin:wrong", "admin:", "root:secret", "admin:secret</password>"):
            self.assertEqual(401, self.get("GetDeviceInfo", login)[0], login)

    def test_plays_live_and_recorded(self):
        for url in ("/live/ch1/main", "/1?date=2016-1-2&time=8:30:0&timelen=600"):
            with self.subTest(url):
                found = streams_of("rtsp://admin:secret@127.0.0.1:%d%s" % (self.rtsp, url), "tcp")
                self.assertEqual(("h264", 320, 240), tuple(found["video"][key]
                                                           for key in ("codec_name", "width", "height")))
                self.assertEqual("pcm_alaw", found["audio"]["codec_name"])

    def test_shows_a_snapshot(self):
        status, body = self.get("GetSnapshot")
        self.assertEqual(200, status)
        with open(os.path.join(self.directory.name, "picture.jpg"), "rb") as file:
            self.assertEqual(file.read(), body)

    def test_tells_the_alarm_server_of_both_edges(self):
        with socket.create_server(("127.0.0.1", 0)) as server:
            server.settimeout(10)
            config = "<config><alarmServer><serverAddr>127.0.0.1</serverAddr><serverPort>%d</serverPort></alarmServer></config>"
            self.assertEqual(200, self.get("SetAlarmServerConfig", body=config % server.getsockname()[1])[0])
            pushed = []
            while not (b"" in pushed and any(b'<motionAlarm type="boolean" id="0">true' in text for text in pushed)):
                connection, _ = server.accept()
                with connection:
                    pushed.append(connection.makefile("rb").read())
                self.assertLess(len(pushed), 20)

    def test_has_a_document_for_quiet_times(self):
        texts = set()
        for _ in range(30):
            status, body = self.get("GetAlarmStatus")
            self.assertEqual(200, status)
            texts.add(b"<quiet/>" in body)
            if len(texts) == 2:
                return
            time.sleep(0.2)
        self.fail("one of both documents never came: %s" % texts)

    def test_takes_speech_and_answers_its_own_requests(self):
        self.assertEqual((200, b"speech 0"), self.get("camera", body="ORBIT-700"))
        packet = b"\x80\x08" + bytes(10) + b"\xd5" * 160  # RTP header of PCMA, then 20 ms
        with socket.create_connection(("127.0.0.1", self.rtsp), 10) as connection:
            connection.sendall(b"$\x00" + len(packet).to_bytes(2, "big") + packet)
            deadline = time.monotonic() + 10
            while self.get("camera", body="ORBIT-700")[1] != b"speech 160" and time.monotonic() < deadline:
                time.sleep(0.05)
        self.assertEqual((200, b"speech 160"), self.get("camera", body="ORBIT-700"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
