#!/usr/bin/env python3
"""Drives the operator page in headless Chromium over the DevTools pipe.

Loads --url, types the operator key (from ZR_OPERATOR_KEY) into the page,
waits for the counts, looks one account up by ID and one by part of a name,
saves a screenshot to --shot and prints what the page shows as JSON.
Exit 77: no chromium on PATH. Every wait is bounded; chromium is always ended.
"""
import argparse
import base64
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

LABELS = ["playerCount", "playersToday", "playersHourly", "themesLabel",
          "accountID", "accountName", "accountThemes", "statusLine"]


class Browser:
    def __init__(self, executable, profile, deadline):
        self._deadline = deadline
        to_chrome_r, self._to_chrome = os.pipe()
        self._from_chrome, from_chrome_w = os.pipe()
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + profile, "--remote-debugging-pipe", "--window-size=900,900"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")

        def pipes_at_3_and_4():
            # Through fresh descriptors first, so that neither lands on the other's target.
            reading, writing = os.dup(to_chrome_r), os.dup(from_chrome_w)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        # A group of its own: Chromium's helper processes go with it on close.
        self._process = subprocess.Popen([executable] + flags + ["about:blank"], preexec_fn=pipes_at_3_and_4,
                                         close_fds=False, start_new_session=True,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self._buffer = b""
        self._next_id = 0
        self._session = None

    def close(self):
        # Every process of the group, and until they are gone: a helper left
        # writing into the profile makes the profile's removal fail.
        group = self._process.pid
        os.killpg(group, signal.SIGKILL)
        self._process.wait(timeout=10)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                os.killpg(group, 0)
            except ProcessLookupError:
                break
            time.sleep(0.05)
        os.close(self._to_chrome)
        os.close(self._from_chrome)

    def send(self, method, params=None, session=True):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session and self._session:
            message["sessionId"] = self._session
        os.write(self._to_chrome, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read()
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise RuntimeError(method + ": " + json.dumps(reply["error"]))
                return reply.get("result", {})

    def _read(self):
        while b"\0" not in self._buffer:
            if time.monotonic() > self._deadline:
                raise TimeoutError("chromium did not answer in time")
            chunk = os.read(self._from_chrome, 65536)
            if not chunk:
                raise RuntimeError("chromium closed the pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def attach_page(self):
        targets = self.send("Target.getTargets", session=False)["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self._session = self.send("Target.attachToTarget", {"targetId": page["targetId"], "flatten": True},
                                  session=False)["sessionId"]

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in result:
            raise RuntimeError("page script failed: " + json.dumps(result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, what):
        while time.monotonic() < self._deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.05)
        raise TimeoutError("the page never showed " + what)

    def type_into(self, element, text):
        self.evaluate("document.getElementById(%s).value = ''; document.getElementById(%s).focus()" %
                      (json.dumps(element), json.dumps(element)))
        self.send("Input.insertText", {"text": text})

    def click(self, element):
        self.evaluate("document.getElementById(%s).click()" % json.dumps(element))

    def labels(self):
        texts = self.evaluate("JSON.stringify(Object.fromEntries(%s.map(id => "
                              "[id, document.getElementById(id).textContent])))" % json.dumps(LABELS))
        shown = json.loads(texts)
        shown["images"] = self.evaluate("document.querySelectorAll('img, script:not([src])').length")
        return shown


def look_up(browser, field, text):
    browser.evaluate("['accountID','accountName','accountThemes','statusLine'].forEach("
                     "id => document.getElementById(id).textContent = '')")
    browser.type_into("idInput", "")
    browser.type_into("nameInput", "")
    if text:
        browser.type_into(field, text)
    browser.click("findButton")
    browser.wait_for("document.getElementById('accountName').textContent !== '' || "
                     "document.getElementById('statusLine').textContent !== ''", "a look-up result")
    return browser.labels()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--shot", required=True)
    parser.add_argument("--id", required=True)
    parser.add_argument("--name", required=True)
    parser.add_argument("--seconds", type=float, default=60)
    args = parser.parse_args()
    executable = shutil.which("chromium")
    if executable is None:
        print("chromium is not on PATH", file=sys.stderr)
        return 77
    key = os.environ["ZR_OPERATOR_KEY"]
    with tempfile.TemporaryDirectory(prefix="zr-chromium-") as profile:
        browser = Browser(executable, profile, time.monotonic() + args.seconds)
        try:
            browser.attach_page()
            browser.send("Page.enable")
            browser.send("Page.navigate", {"url": args.url})
            browser.wait_for("document.readyState === 'complete' && !!document.getElementById('keyButton')",
                             "the page")
            shown = {"before": browser.labels()}
            browser.type_into("keyInput", key)
            browser.click("keyButton")
            browser.wait_for("document.getElementById('statusLine').textContent !== ''", "the counts")
            shown["counts"] = browser.labels()
            shown["keyInPage"] = browser.evaluate(
                "document.documentElement.outerHTML.includes(%s) || location.href.includes(%s)" %
                (json.dumps(key), json.dumps(key)))
            shown["byName"] = look_up(browser, "nameInput", args.name)
            shown["byId"] = look_up(browser, "idInput", args.id)
            shot = browser.send("Page.captureScreenshot", {"format": "png"})
            os.makedirs(os.path.dirname(os.path.abspath(args.shot)), exist_ok=True)
            with open(args.shot, "wb") as out:
                out.write(base64.b64decode(shot["data"]))
        finally:
            browser.close()
    print(json.dumps(shown))
    return 0


if __name__ == "__main__":
    sys.exit(main())
