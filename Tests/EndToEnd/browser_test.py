"""The camera's page in headless Chromium."""

import html
import re
import tempfile
import unittest

from camera import Camera, run


class Browser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.camera = cls.enterClassContext(Camera("--channels", "2", "--size", "320x240", "--fps", "5"))

    def dump(self, url):
        """The page's document as it stands once its script has run."""
        with tempfile.TemporaryDirectory() as profile:
            result = run("chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                         "--no-first-run", "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", "--disable-dev-shm-usage", "--user-data-dir=" + profile,
                         "--virtual-time-budget=10000", "--dump-dom", url, limit=100)
        self.assertEqual(0, result.returncode, result.stderr)
        return result.stdout

    def rows(self, document):
        return {name: html.unescape(value)
                for name, value in re.findall(r'<tr><th scope="row">(.*?)</th><td>(.*?)</td></tr>', document)}

    def test_shows_the_device_and_its_streams(self):
        document = self.dump("http://admin:admin@127.0.0.1:%d/" % self.camera.http)
        rows = self.rows(document)
        self.assertEqual("netserver-camera", rows.get("Model"), document)
        self.assertEqual("2", rows.get("Audio inputs"))
        self.assertEqual("no", rows.get("SD card"))
        self.assertIn("Logged in as admin.", document)
        addresses = re.findall(r'<a href="(rtsp://[^"]*)">', document)
        base = "rtsp://127.0.0.1:%d/live/" % self.camera.rtsp
        self.assertEqual([base + "ch1/main", base + "ch1/sub", base + "ch2/main", base + "ch2/sub"], addresses)

    def test_asks_for_a_login(self):
        document = self.dump(self.camera.page())
        self.assertIn("Log in to see the device and its streams.", document)
        self.assertEqual({}, self.rows(document))
        self.assertRegex(document, r'<section id="login" aria-labelledby="login-title">')

    def test_says_that_a_password_is_wrong(self):
        document = self.dump("http://admin:wrong@127.0.0.1:%d/" % self.camera.http)
        self.assertIn("The user name or the password is wrong.", document)
        self.assertEqual({}, self.rows(document))


if __name__ == "__main__":
    unittest.main(verbosity=2)
