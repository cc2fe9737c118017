#!/usr/bin/python3
"""Opens the browser build's page in headless Chromium and checks that its
frame loop runs: serves the page's folder on 127.0.0.1, drives Chromium
through its debugging protocol, waits until the title reports the wanted
number of frames, saves a screenshot, checks that the page is the game's own
(no toolchain branding, no console, the canvas filling the window and
following its size) and that the canvas shows the start scene (the
presentation scene: sprites on three sorting layers, world text, a canvas
with a panel, a score and a button), then asks the page to quit and waits
for the loop to stop. Fails on any error in the page's console (but the
browser's reports of the services' requests to .invalid hosts), on a loop
that reports a failure, on a scene not drawn, and on a timeout.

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
import urllib.parse
import urllib.request
import zlib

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


# The scene's colours and where they are on its 320 x 180 screen, y counted
# from the bottom row (as the native screenshot test has them).
SCENE_SIZE = (320, 180)
BACKDROP, RED, GREEN = (30, 40, 90), (220, 40, 40), (40, 200, 60)
PANEL, BUTTON, BACKGROUND, WHITE = (240, 200, 40), (90, 90, 90), (0, 0, 0), (255, 255, 255)
SCENE_PIXELS = [((160, 60), BACKDROP, "the backdrop on the back layer"),
                ((40, 90), BACKGROUND, "the view's background"),
                ((75, 80), RED, "the red sprite"),
                ((100, 100), GREEN, "the green sprite on the front layer, over the red one"),
                ((15, 15), PANEL, "the canvas's panel"),
                ((225, 15), BUTTON, "the canvas's button")]
# Areas (x, y, width, height) with at least so many white text pixels.
SCENE_TEXTS = [((170, 105, 90, 30), 50, "the world text"),
               ((230, 10, 90, 36), 20, "the button's caption"),
               ((8, 144, 150, 30), 30, "the score")]


def decode_png(data):
    """The (width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            idat += body
    width, height = int.from_bytes(header[0:4], "big"), int.from_bytes(header[4:8], "big")
    depth, colour, interlace = header[8], header[9], header[12]
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"unexpected PNG form (depth {depth}, colour type {colour}, interlace {interlace})")
    channels = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def near(a, b, tolerance):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def scene_faults(png):
    """What of the scene is missing from a screenshot of the canvas alone."""
    width, height, rows = decode_png(png)

    def at(x, y):  # scene pixel (bottom-up) to the screenshot's, whatever its scale
        return rows[min(height - 1, (SCENE_SIZE[1] - 1 - y) * height // SCENE_SIZE[1])][
            min(width - 1, x * width // SCENE_SIZE[0])]

    faults = []
    for (x, y), colour, what in SCENE_PIXELS:
        if not near(at(x, y), colour, 8):
            faults.append(f"{what}: pixel ({x}, {y}) is {at(x, y)}, not {colour}")
    for (x0, y0, w, h), least, what in SCENE_TEXTS:
        count = sum(near(at(x, y), WHITE, 40) for y in range(y0, y0 + h) for x in range(x0, x0 + w))
        if count < least:
            faults.append(f"{what}: {count} white pixels in {(x0, y0, w, h)}, fewer than {least}")
    return faults


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_chromium(profile, extra=()):
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        sys.exit("page smoke: chromium is not installed (scripts/setup-web installs it)")
    args = [chromium, "--headless=new", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
            "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
            f"--user-data-dir={profile}", "--no-first-run", "--no-default-browser-check",
            "--disable-background-networking", "--window-size=800,600", *extra, "about:blank"]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
    process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    port_file = os.path.join(profile, "DevToolsActivePort")
    if os.path.exists(port_file):
        os.remove(port_file)  # a profile used before: its port is gone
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


def unreachable_service(entry):
    """The browser's report of a request to a host that cannot exist: the
    game's services ask the hosts its assets name at start-up, and those are
    under .invalid here (the test has no network anyway). A failure to load
    the page's own files still fails."""
    host = urllib.parse.urlsplit(entry.get("url", "")).hostname or ""
    return entry.get("source") == "network" and (host == "invalid" or host.endswith(".invalid"))


class Page:
    """The debugging protocol's side of one page. `expected(entry)` tells the
    browser's own log entries that a test provoked (a refused request) from
    errors; console errors and exceptions are errors always."""

    def __init__(self, socket, expected=lambda entry: False):
        self.socket = socket
        self.next_id = 0
        self.pending = {}
        self.errors = []
        self.expected = expected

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
                    expected = self.expected(entry)
                    print(f"page log {'(expected) ' if expected else ''}error: {entry.get('source')}: "
                          f"{entry.get('text')} {entry.get('url', '')}")
                    if not expected:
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


async def check_scene(page):
    """None when the page's canvas shows the scene, else what is wrong."""
    rect = await page.evaluate("(() => { const c = document.getElementById('canvas');"
                               " if (!c) return null; const r = c.getBoundingClientRect();"
                               " return [r.left, r.top, r.width, r.height]; })()")
    if not rect or rect[2] <= 0 or rect[3] <= 0:
        return f"the page has no canvas to draw on ({rect!r})"
    clip = dict(zip(("x", "y", "width", "height"), rect), scale=1)
    shot = await page.call("Page.captureScreenshot", format="png", clip=clip)
    faults = scene_faults(base64.b64decode(shot["data"]))
    if faults:
        return f"the canvas does not show the scene: {'; '.join(faults)}"
    print("page smoke: the canvas shows the scene")
    return None


async def check_page(page):
    """None when the page is the game's own and its canvas fills the window, else what is wrong."""
    facts = await page.evaluate("(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();"
                                " return {text: document.body.innerText, html: document.documentElement.outerHTML,"
                                " controls: document.querySelectorAll('textarea, input, select, button').length,"
                                " rect: [r.left, r.top, r.width, r.height], window: [innerWidth, innerHeight],"
                                " pixels: [c.width, c.height], ratio: devicePixelRatio}; })()")
    if re.search(r"emscripten|powered by", facts["text"] + facts["html"], re.IGNORECASE):
        return "the page shows the toolchain's name"
    if facts["controls"]:
        return f"the page has {facts['controls']} controls of its own (a console, checkboxes)"
    width, height = facts["window"]
    if facts["rect"] != [0, 0, width, height]:
        return f"the canvas ({facts['rect']}) does not fill the window ({width} x {height})"
    wanted = [round(width * facts["ratio"]), round(height * facts["ratio"])]
    if facts["pixels"] != wanted:
        return f"the canvas draws {facts['pixels']} pixels, not its size on the page {wanted}"
    return None


async def follows_resize(page):
    """None when the canvas's pixels follow a new window size, else what is wrong."""
    await page.call("Emulation.setDeviceMetricsOverride", width=960, height=540, deviceScaleFactor=1, mobile=False)
    deadline = time.monotonic() + 20
    pixels = None
    while time.monotonic() < deadline and pixels != [960, 540]:
        await asyncio.sleep(0.1)
        pixels = await page.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]")
    if pixels != [960, 540]:
        return f"the canvas did not follow the window to 960 x 540 (it draws {pixels})"
    return None


async def check(debug_port, url, frames, timeout, screenshot):
    with urllib.request.urlopen(f"http://127.0.0.1:{debug_port}/json/list") as reply:
        targets = [t for t in json.load(reply) if t.get("type") == "page"]
    async with websockets.connect(targets[0]["webSocketDebuggerUrl"], max_size=None) as socket:
        page = Page(socket, unreachable_service)
        pump = asyncio.create_task(page.pump())
        await page.call("Runtime.enable")
        await page.call("Log.enable")
        await page.call("Page.enable")
        # The scene's own shape, so that the canvas filling the window shows it at four times its size.
        await page.call("Emulation.setDeviceMetricsOverride", width=1280, height=720, deviceScaleFactor=1, mobile=False)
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
            failure = await check_page(page)
        if failure is None:
            failure = await check_scene(page)
        if failure is None:
            failure = await follows_resize(page)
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
