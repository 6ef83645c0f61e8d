"""The camera's page in headless Chromium: each view does what it says, and the camera has changed."""

import json
import os
import re
import tempfile
import time
import unittest

from browser import Browser
from camera import Camera, mean_luma

FIELD = "#%s [data-path='%s']"


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.camera = cls.enterClassContext(Camera("--channels", "2", "--size", "640x360", "--fps", "10"))
        cls.browser = cls.enterClassContext(Browser())
        cls.browser.open("http://admin:admin@127.0.0.1:%d/" % cls.camera.http)
        cls.browser.wait("document.body.dataset.loaded === 'live'")

    def tearDown(self):
        self.assertEqual([], self.browser.problems)

    def save(self, form, wait="Saved."):
        self.browser.run("say('')")
        self.browser.run("document.querySelector(%r).requestSubmit()" % form)
        # Not the first text that comes: a picture that was asked for on another view may fail meanwhile.
        self.browser.wait("document.getElementById('status').textContent === %s" % json.dumps(wait))

    def answer(self, command):
        status, _, body = self.camera.get(command)
        self.assertEqual(200, status)
        return body.decode()

    def value(self, command, name):
        found = re.search(r"<%s[^>]*>(?:<!\[CDATA\[)?(.*?)(?:\]\]>)?</%s>" % (name, name), self.answer(command))
        self.assertIsNotNone(found, name)
        return found.group(1)

    def test_live_view_shows_pictures_and_addresses(self):
        self.browser.view("live")
        self.browser.wait("parseFloat(document.getElementById('live-rate').textContent) > 1")
        self.assertEqual(640, self.browser.run("document.getElementById('live-picture').naturalWidth"))
        links = self.browser.run("[...document.querySelectorAll('#stream-rows a')].map(link => link.href)")
        base = "rtsp://127.0.0.1:%d/live/" % self.camera.rtsp
        self.assertEqual([base + "ch1/main", base + "ch1/sub", base + "ch2/main", base + "ch2/sub"], links)
        self.browser.click("#live-key")
        self.browser.wait("document.getElementById('status').textContent.includes('key frame')")

    def test_one_loop_asks_for_pictures_however_often_a_view_is_left_and_paused(self):
        self.browser.run("""(() => {
            const fetched = window.fetch;
            window.pictures = {begun: 0, open: 0, most: 0};
            window.fetch = async (...request) => {
                const isPicture = String(request[0]).includes("GetSnapshot");
                if (isPicture) {
                    pictures.begun++;
                    pictures.most = Math.max(pictures.most, ++pictures.open);
                }
                try {
                    return await fetched(...request);
                } finally {
                    pictures.open -= isPicture;
                }
            };
        })()""")
        for view, again in (("live", "byId('live-pause').click()"), ("ptz", "location.hash += 'x'; history.back()")):
            self.browser.view("system")
            self.browser.run("document.querySelector('nav a[href=\"#/%s\"]').click()" % view)
            for _ in range(6):
                self.browser.run(again)
            self.browser.view(view)
            self.pictures(5)  # what was under way before comes to its end
            self.browser.run("pictures.most = 0")
            self.pictures(5)
            self.assertEqual(1, self.browser.run("pictures.most"), view)
        self.browser.reload()

    def pictures(self, count):
        begun = self.browser.run("pictures.begun")
        self.browser.wait("pictures.begun >= %d" % (begun + count))

    def test_a_picture_that_fails_is_told_of_only_while_its_view_is_shown(self):
        for view in ("live", "ptz"):
            self.browser.view("system")
            self.browser.run("""(() => {
                const fetched = window.fetch;
                window.held = [];
                window.fetch = (...request) => String(request[0]).includes("GetSnapshot")
                    ? new Promise(done => held.push(() => done(new Response("", {status: 503}))))
                    : fetched(...request);
            })()""")
            fail = "held.splice(0).forEach(fail => fail())"
            status = "document.getElementById('status').textContent"
            self.browser.view(view)
            self.browser.wait("held.length === 1")
            self.browser.view("system")
            self.browser.run("say('as before'); %s" % fail)
            self.browser.run("new Promise(done => setTimeout(done))")  # behind all that follows from the failure
            self.assertEqual("as before", self.browser.run(status), view)
            self.browser.view(view)
            self.browser.wait("held.length === 1")
            self.browser.run(fail)
            self.browser.wait("%s === 'The camera gives no picture.'" % status)
            self.browser.reload()

    def test_brightness_is_seen_in_the_next_snapshot(self):
        self.browser.view("image")
        self.assertEqual("100", self.browser.run("document.querySelector(\"%s\").max" % (FIELD % ("image-form", "image/bright"))))
        before = mean_luma(self.camera.get("GetSnapshot")[2])
        self.browser.run("say('')")
        self.browser.fill(FIELD % ("image-form", "image/bright"), 90)
        self.browser.wait("document.getElementById('status').textContent === 'Saved.'")
        after = mean_luma(self.camera.get("GetSnapshot")[2])
        self.assertGreater(after, before + 40)
        self.assertEqual("90", self.value("GetImageConfig", "bright"))
        self.browser.fill(FIELD % ("image-form", "image/bright"), 50)
        self.save("#image-form")

    def test_streams_change(self):
        self.browser.view("stream")
        self.browser.fill("[data-path='stream1/resolution']", "160x90")
        self.browser.fill("[data-path='stream1/frameRate']", 5)
        self.browser.fill("[data-path='stream1/quality']", "medium")
        self.save("#video-forms div:nth-child(2) form")
        items = self.answer("GetVideoStreamConfig").split("<item")[1:]
        self.assertIn("160x90", items[1])
        self.assertRegex(items[1], r"<frameRate[^>]*>5<")
        self.assertIn("640x360", items[0])
        self.browser.fill("[data-path='audioEncode']", "G711u")
        self.save("#audio-form")
        self.assertEqual("G711u", self.value("GetAudioStreamConfig", "audioEncode"))

    def test_a_value_that_is_not_accepted_is_told_in_words(self):
        self.browser.view("network")
        self.browser.fill(FIELD % ("tcpip-form", "tcpIp/dnsServer1"), "no address")
        self.save("#tcpip-form", "The camera does not accept one of these values.")
        self.browser.fill(FIELD % ("tcpip-form", "tcpIp/dnsServer1"), "192.0.2.53")
        self.save("#tcpip-form")
        self.assertEqual("192.0.2.53", self.value("GetNetBasicConfig", "dnsServer1"))

    def test_masks_are_drawn_on_the_picture(self):
        self.browser.view("overlay")
        left, top, width, height = self.browser.run(
            "(() => { const i = document.querySelector('#overlay-stage img'); i.scrollIntoView();"
            " const r = i.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
        self.browser.drag((left + width * .25, top + height * .25), (left + width * .75, top + height * .75))
        self.browser.wait("document.querySelectorAll('#mask-rows tr').length === 1")
        before = mean_luma(self.camera.get("GetSnapshot")[2])
        self.browser.run("say('')")
        self.browser.click("#mask-save")
        self.browser.wait("document.getElementById('status').textContent === 'Saved.'")
        # A quarter of the picture is black now.
        self.assertLess(mean_luma(self.camera.get("GetSnapshot")[2]), before - 10)
        masks = self.answer("GetPrivacyMaskConfig")
        self.assertAlmostEqual(160, int(re.search(r"<item>.*?<X>(\d+)", masks, re.S).group(1)), delta=3)
        self.browser.click("#mask-rows button")
        self.browser.wait("document.querySelectorAll('#mask-rows tr').length === 0")
        self.browser.run("overlayView.save()")
        self.assertIn('count="0"', self.answer("GetPrivacyMaskConfig"))

    def test_text_is_set(self):
        self.browser.view("overlay")
        self.browser.fill(FIELD % ("osd-form", "imageOsd/channelName/switch"), True)
        self.browser.fill(FIELD % ("osd-form", "imageOsd/channelName/name"), "Gate & <yard>")
        self.browser.fill(FIELD % ("osd-form", "imageOsd/channelName/X"), 33)
        self.save("#osd-form")
        self.assertIn("<![CDATA[Gate & <yard>]]>", self.answer("GetImageOsdConfig"))
        self.assertIn(">33<", self.answer("GetImageOsdConfig"))

    # Else what stands below it moves away from under a finger.
    def test_a_picture_has_its_place_before_it_comes(self):
        self.browser.view("ptz")
        self.browser.wait("document.getElementById('ptz-picture').naturalWidth > 0")
        empty, shown = self.browser.run("""(() => {
            const picture = document.getElementById('ptz-picture');
            const empty = picture.cloneNode();
            empty.removeAttribute('src');
            picture.before(empty);
            const heights = [empty, picture].map(one => one.getBoundingClientRect().height);
            empty.remove();
            return heights;
        })()""")
        self.assertGreater(shown, 100)
        self.assertAlmostEqual(shown, empty, delta=1)

    def test_the_pad_moves_the_head_while_a_button_is_held(self):
        self.browser.view("ptz")
        self.browser.wait("document.getElementById('ptz-picture').naturalWidth > 0")
        x, y = self.browser.place_of("[data-action='zoomin']")
        self.browser.mouse("mousePressed", x, y)
        self.wait_for(lambda: self.zoom() > 1.2)
        self.browser.mouse("mouseReleased", x, y)
        self.wait_for(lambda: self.zoom() == self.zoom())
        reached = self.zoom()
        self.browser.fill("#preset-name", "gate")
        self.save("#preset-form", "Added.")
        self.browser.wait("document.querySelectorAll('#preset-rows tr').length === 1")
        self.assertIn("<![CDATA[gate]]>", self.answer("PtzGetPresets"))
        # The same with a key.
        self.browser.run("document.querySelector(\"[data-action='zoomout']\").focus()")
        self.browser.command("Input.dispatchKeyEvent", type="keyDown", key="Enter")
        self.wait_for(lambda: self.zoom() < reached)
        self.browser.command("Input.dispatchKeyEvent", type="keyUp", key="Enter")
        self.browser.fill("#cruise-name", "round")
        self.browser.fill("#cruise-presets", "1")
        self.save("#cruise-form", "Added.")
        self.browser.wait("document.querySelectorAll('#cruise-rows tr').length === 1")
        self.browser.click("#cruise-rows button")
        self.browser.wait("document.getElementById('status').textContent === 'The cruise runs.'")
        self.wait_for(lambda: 'cruise="true"' in self.state())
        self.browser.click("#cruise-rows button:nth-child(2)")
        self.wait_for(lambda: 'cruise="false"' in self.state())

    def state(self):
        return self.camera.get("camera", body=b"ORBIT-700 status")[2].decode()

    def zoom(self):
        return float(re.search(r'zoom="([0-9.]+)"', self.state()).group(1))

    def wait_for(self, condition):
        end = time.monotonic() + 20
        while not condition():
            self.assertLess(time.monotonic(), end, "never came true")
            time.sleep(0.05)

    def test_the_motion_grid_is_painted(self):
        self.browser.view("motion")
        self.browser.click("#motion-none")
        self.browser.drag(self.browser.place_of("[data-place='0 0']"), self.browser.place_of("[data-place='0 3']"))
        self.browser.run("document.querySelector(\"[data-place='0 0']\").focus()")
        self.browser.key("ArrowDown")
        self.browser.key(" ")
        self.browser.fill(FIELD % ("motion-form", "motion/sensitivity"), 3)
        self.save("#motion-form")
        config = self.answer("GetMotionConfig")
        rows = re.findall(r"<item><!\[CDATA\[([01]+)\]\]>", config)
        self.assertEqual(8, len(rows))
        self.assertEqual("1", rows[0][-16], rows)
        self.assertEqual("1" + "0" * 15, rows[1][-16:], rows)
        self.assertEqual("0" * 16, rows[2][-16:])
        self.assertEqual("3", self.value("GetMotionConfig", "sensitivity"))

    def test_alarms_update_by_themselves(self):
        self.browser.view("alarm")
        quiet = "[...document.querySelectorAll('#alarm-rows tr')].find(row => row.textContent.startsWith('Input 1'))"
        self.browser.wait(quiet + ".textContent.includes('quiet')")
        self.assertEqual(200, self.camera.get("camera", body=b"ORBIT-700 sensor 1 close")[0])
        self.browser.wait(quiet + ".textContent.includes('active')")
        self.browser.run(quiet + ".querySelector('button').click()")
        self.browser.wait(quiet + ".querySelector('button').textContent === 'Close the contact'")
        output = "[...document.querySelectorAll('#alarm-rows tr')].find(row => row.textContent.startsWith('Output 0'))"
        self.browser.run(output + ".querySelector('button').click()")
        self.browser.wait(output + ".textContent.includes('active')")
        self.assertIn('<output id="0">true</output>', self.state())
        self.browser.fill("#server-form [data-path='alarmServer/serverAddr']", "127.0.0.1")
        self.browser.fill("#server-form [data-path='alarmServer/serverPort']", str(self.camera.free_port()))
        self.save("#server-form")
        self.assertEqual("127.0.0.1", self.value("GetAlarmServerConfig", "serverAddr"))

    def test_recordings_are_listed_with_their_addresses(self):
        self.wait_for(lambda: 'count="1"' in self.answer("SearchRecordDate"))
        self.browser.view("records")
        self.browser.wait("document.querySelectorAll('#record-rows a').length > 0")
        address = self.browser.run("document.querySelector('#record-rows a').getAttribute('href')")
        self.assertRegex(address, r"^rtsp://127\.0\.0\.1:%d/1\?date=\d+-\d+-\d+&time=\d+:\d+:\d+&timelen=\d+$"
                         % self.camera.rtsp)

    def test_system_shows_the_device(self):
        self.browser.view("system")
        rows = dict(self.browser.run("[...document.querySelectorAll('#device-rows tr')].map(row =>"
                                     " [...row.children].map(cell => cell.textContent))"))
        self.assertEqual("netserver-camera", rows["Model"])
        self.assertEqual("2", rows["Audio inputs"])
        self.assertEqual("yes", rows["Built-in PTZ"])
        self.assertEqual("no", rows["SD card"])
        self.browser.fill(FIELD % ("time-form", "time/synchronizeInfo/ntpServer"), "pool.example")
        self.save("#time-form")
        self.assertEqual("pool.example", self.value("GetDateAndTime", "ntpServer"))

    def test_every_view_fits_a_phone(self):
        try:
            for view in ("live", "image", "stream", "overlay", "ptz", "motion", "alarm", "records", "network", "system"):
                with self.subTest(view):
                    self.browser.command("Emulation.setDeviceMetricsOverride", width=360, height=740,
                                         deviceScaleFactor=1, mobile=True)
                    self.browser.view(view)
                    self.assertLessEqual(self.browser.run("document.documentElement.scrollWidth"), 360)
        finally:
            self.browser.command("Emulation.clearDeviceMetricsOverride")

    def test_every_input_has_a_name(self):
        for view in ("image", "stream", "overlay", "ptz", "motion", "alarm", "records", "network", "system"):
            self.browser.view(view)
            nameless = self.browser.run(
                "[...document.querySelectorAll('#%s input, #%s select')].filter(one => !one.ariaLabel &&"
                " !one.labels.length).map(one => one.outerHTML)" % (view, view))
            self.assertEqual([], nameless)


class Login(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.camera = cls.enterClassContext(Camera("--size", "320x240", "--fps", "5", "--record-limit", "0"))

    def test_asks_once_and_tells_a_wrong_password(self):
        with Browser() as browser:
            browser.open(self.camera.page())
            browser.wait("document.getElementById('status').textContent === 'Log in to see the camera.'")
            self.assertFalse(browser.run("document.getElementById('login').hidden"))
            self.fill(browser, "admin", "wrong")
            browser.wait("document.getElementById('status').textContent === 'The user name or the password is wrong.'")
            self.fill(browser, "admin", "admin")
            browser.wait("document.body.dataset.loaded === 'live'")
            self.assertTrue(browser.run("document.getElementById('login').hidden"))
            browser.reload()
            browser.wait("document.body.dataset.loaded === 'live' && document.getElementById('login').hidden")

    def fill(self, browser, user, password):
        browser.fill("#user", user)
        browser.fill("#password", password)
        browser.run("document.getElementById('login-form').requestSubmit()")

    def test_a_new_password_holds_at_once(self):
        with Browser() as browser:
            browser.open("http://admin:admin@127.0.0.1:%d/" % self.camera.http)
            browser.wait("document.body.dataset.loaded === 'live'")
            browser.view("system")
            for name in ("new", "again"):
                browser.fill("#%s-password" % name, "changed")
            browser.run("document.getElementById('password-form').requestSubmit()")
            browser.wait("document.getElementById('status').textContent === 'The password is changed.'")
            self.assertEqual(401, self.camera.get("GetDeviceInfo")[0])
            self.assertEqual(200, self.camera.get("GetDeviceInfo", "admin:changed")[0])
            browser.view("network")
            browser.view("system")
            for name in ("new", "again"):
                browser.fill("#%s-password" % name, "admin")
            browser.run("say(''); document.getElementById('password-form').requestSubmit()")
            browser.wait("document.getElementById('status').textContent === 'The password is changed.'")

    def test_follows_the_camera_to_another_port(self):
        with Browser() as browser:
            browser.open("http://admin:admin@127.0.0.1:%d/" % self.camera.http)
            browser.wait("document.body.dataset.loaded === 'live'")
            browser.view("network")
            port = self.camera.free_port()
            browser.fill("#port-form [data-path='port/httpPort']", str(port))
            browser.run("document.getElementById('port-form').requestSubmit()")
            browser.wait("location.port === '%d' && document.getElementById('title')" % port)
            self.camera.http = port
            self.assertEqual(200, self.camera.get("GetDeviceInfo")[0])


class Pictures(unittest.TestCase):
    """Makes the pictures of the documents when NETSERVER_PICTURES names a directory for them."""

    @unittest.skipUnless(os.environ.get("NETSERVER_PICTURES"), "no directory for pictures is named")
    def test_of_the_page(self):
        directory = os.environ["NETSERVER_PICTURES"]
        with Camera() as camera, Browser() as browser:
            browser.open("http://admin:admin@127.0.0.1:%d/#/live" % camera.http)
            browser.wait("document.body.dataset.loaded === 'live'")
            browser.wait("parseFloat(document.getElementById('live-rate').textContent) > 1")
            browser.screenshot(os.path.join(directory, "camera-page.png"), 1000, 900)
            browser.view("ptz")
            browser.screenshot(os.path.join(directory, "camera-page-phone.png"), 360, 740, dark=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
