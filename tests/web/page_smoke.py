#!/usr/bin/python3
"""Opens the browser build's page in headless Chromium and checks that its
frame loop runs: serves the page's folder on 127.0.0.1, drives Chromium
through its debugging protocol, waits until the title reports the wanted
number of frames, saves a screenshot, then asks the page to quit and waits
for the loop to stop. Fails on any error in the page's console, on a loop
that reports a failure, and on a timeout.

Usage: page_smoke.py PAGE.html SCREENSHOT.png [--frames N] [--timeout SECONDS]
"""

import argparse
import asyncio
import base64
import functools
import http.server
import json
import os
import re
import shutil
import socketserver
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websockets


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def do_GET(self):
        if self.path == "/favicon.ico":
            self.send_response(204)
            self.end_headers()
            return
        super().do_GET()

    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_chromium(profile):
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        sys.exit("page smoke: chromium is not installed (scripts/setup-web installs it)")
    args = [chromium, "--headless=new", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
            "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
            f"--user-data-dir={profile}", "--no-first-run", "--no-default-browser-check",
            "--disable-background-networking", "--window-size=800,600", "about:blank"]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
    process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    port_file = os.path.join(profile, "DevToolsActivePort")
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        if os.path.exists(port_file):
            lines = open(port_file).read().split()
            if len(lines) >= 2:
                return process, int(lines[0])
        if process.poll() is not None:
            sys.exit(f"page smoke: chromium ended at start with {process.returncode}")
        time.sleep(0.1)
    process.kill()
    sys.exit("page smoke: chromium opened no debugging port")


class Page:
    def __init__(self, socket):
        self.socket = socket
        self.next_id = 0
        self.pending = {}
        self.errors = []

    async def pump(self):
        async for message in self.socket:
            event = json.loads(message)
            if "id" in event:
                future = self.pending.pop(event["id"], None)
                if future and not future.done():
                    future.set_result(event)
                continue
            method, params = event.get("method"), event.get("params", {})
            if method == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
                print(f"page console.{params.get('type')}: {text}")
                if params.get("type") in ("error", "assert"):
                    self.errors.append(text)
            elif method == "Runtime.exceptionThrown":
                details = params.get("exceptionDetails", {})
                text = details.get("exception", {}).get("description") or details.get("text", "")
                print(f"page exception: {text}")
                self.errors.append(text)
            elif method == "Log.entryAdded":
                entry = params.get("entry", {})
                if entry.get("level") == "error":
                    print(f"page log error: {entry.get('text')} {entry.get('url', '')}")
                    self.errors.append(entry.get("text", ""))

    async def call(self, method, **params):
        self.next_id += 1
        future = asyncio.get_running_loop().create_future()
        self.pending[self.next_id] = future
        await self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        reply = await asyncio.wait_for(future, 30)
        if "error" in reply:
            raise RuntimeError(f"{method}: {reply['error']}")
        return reply.get("result", {})

    async def evaluate(self, expression):
        result = await self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        return result.get("result", {}).get("value")

    async def wait_for_title(self, pattern, deadline):
        while time.monotonic() < deadline:
            title = await self.evaluate("document.title") or ""
            if title == "vornak failed" or self.errors:
                return title, None
            match = re.fullmatch(pattern, title)
            if match:
                return title, match
            await asyncio.sleep(0.1)
        return await self.evaluate("document.title"), None


async def check(debug_port, url, frames, timeout, screenshot):
    with urllib.request.urlopen(f"http://127.0.0.1:{debug_port}/json/list") as reply:
        targets = [t for t in json.load(reply) if t.get("type") == "page"]
    async with websockets.connect(targets[0]["webSocketDebuggerUrl"], max_size=None) as socket:
        page = Page(socket)
        pump = asyncio.create_task(page.pump())
        await page.call("Runtime.enable")
        await page.call("Log.enable")
        await page.call("Page.enable")
        await page.call("Page.navigate", url=url)
        deadline = time.monotonic() + timeout
        failure = None
        while True:
            title, match = await page.wait_for_title(r"vornak frame (\d+)", deadline)
            if match is None:
                failure = f"the page's frame loop did not reach {frames} frames (title: {title!r})"
                break
            if int(match.group(1)) >= frames:
                break
        shot = await page.call("Page.captureScreenshot", format="png")
        with open(screenshot, "wb") as out:
            out.write(base64.b64decode(shot["data"]))
        print(f"page smoke: screenshot in {screenshot}")
        if failure is None:
            await page.evaluate("Module._vornak_quit()")
            title, match = await page.wait_for_title(r"vornak stopped", time.monotonic() + 10)
            if match is None:
                failure = f"the page did not stop when asked to quit (title: {title!r})"
        pump.cancel()
        if page.errors:
            failure = f"{len(page.errors)} error(s) in the page's console, the first: {page.errors[0]}"
        return failure


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("screenshot")
    parser.add_argument("--frames", type=int, default=120)
    parser.add_argument("--timeout", type=float, default=60)
    args = parser.parse_args()
    folder, name = os.path.split(os.path.abspath(args.page))
    server = serve(folder)
    profile = tempfile.mkdtemp(prefix="vornak-chromium-")
    process, debug_port = start_chromium(profile)
    try:
        url = f"http://127.0.0.1:{server.server_address[1]}/{name}"
        failure = asyncio.run(check(debug_port, url, args.frames, args.timeout, args.screenshot))
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    if failure:
        print(f"page smoke: FAILED: {failure}")
        return 1
    print(f"page smoke: {args.frames} frames ran with no console error")
    return 0


if __name__ == "__main__":
    sys.exit(main())
