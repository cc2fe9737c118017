#!/usr/bin/python3
"""Runs the browser build's test page (engine_page_tests.html: the web,
web-socket and page storage tests) in headless Chromium, against the servers
program of the native build (vornak_test_servers), which serves the page and
whose ports go into the page's address. Chromium trusts the servers' test
certificate by its key alone (its SPKI allow-list), never by turning checks
off. Results come from the page's title and console; any console error or
exception fails, and so does a log entry of the browser's own unless it is
the report of a request a test meant to fail.

Then the storage story, one page load per step: written, reloaded
(Page.reload) and read back; read again after Chromium restarts on the same
profile; a large file half flushed when the page goes, found whole; and a
quota shrunk through the debugging protocol, a failed flush, the quota
lifted, the retry stored.

Usage: page_tests.py PAGE.html SERVERS [--timeout SECONDS]
"""

import argparse
import asyncio
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

import websockets

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_smoke import Page, start_chromium  # noqa: E402

DONE = r"vornak page tests (passed|failed)"


def expected_browser_error(entry):
    """The browser's own reports of what the network tests provoke."""
    text = entry.get("text", "")
    return entry.get("source") == "network" or "CORS policy" in text or text.startswith("WebSocket connection to")


def start_servers(servers, page):
    if not os.path.exists(servers):
        sys.exit(f"page tests: {servers} is missing: the native build makes it (scripts/test --web builds it first)")
    process = subprocess.Popen([servers, page], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    ready, _, _ = select.select([process.stdout], [], [], 60)
    line = process.stdout.readline() if ready else ""
    if not line:
        process.kill()
        sys.exit("page tests: the servers program did not start")
    return process, json.loads(line)


class Run:
    def __init__(self, base, ports, timeout):
        self.base = base
        self.ports = ports
        self.timeout = timeout
        self.failures = []

    def url(self, **parameters):
        query = {"servers": "1", "http": self.ports["http"], "cross": self.ports["cross"], **parameters}
        return f"{self.base}?{urllib.parse.urlencode(query)}"

    async def connect(self, debug_port):
        with urllib.request.urlopen(f"http://127.0.0.1:{debug_port}/json/list") as reply:
            targets = [t for t in json.load(reply) if t.get("type") == "page"]
        self.socket = await websockets.connect(targets[0]["webSocketDebuggerUrl"], max_size=None)
        self.page = Page(self.socket, expected_browser_error)
        self.pump = asyncio.create_task(self.page.pump())
        for domain in ("Runtime.enable", "Log.enable", "Page.enable"):
            await self.page.call(domain)

    async def disconnect(self):
        self.pump.cancel()
        await self.socket.close()

    async def wait(self, what, pattern=DONE):
        title, match = await self.page.wait_for_title(pattern, time.monotonic() + self.timeout)
        if self.page.errors:
            self.failures.append(f"{what}: {len(self.page.errors)} console error(s), the first: {self.page.errors[0]}")
            self.page.errors.clear()
            return False
        if match is None or match.group(0).endswith("failed"):
            self.failures.append(f"{what}: the page ended with the title {title!r}")
            return False
        print(f"page tests: {what}: passed")
        return True

    async def open(self, what, **parameters):
        await self.page.call("Page.navigate", url=self.url(**parameters))
        return await self.wait(what)

    # Page.reload of the page at another step's address, which the page
    # takes without loading (history.replaceState).
    async def reload_as(self, what, **parameters):
        await self.page.evaluate(f"history.replaceState(null, '', {json.dumps(self.url(**parameters))})")
        await self.page.call("Page.reload")
        return await self.wait(what)


def step(storage, test):
    return {"storage": storage, "gtest_filter": f"PageStorageTest.{test}"}


READ = step("read", "ReadsThemBack")


async def network_and_reload(run, debug_port):
    await run.connect(debug_port)
    await run.open("the web and web-socket tests", gtest_filter="-PageStorageTest.*")
    if await run.open("storage: written", **step("write", "WritesPreferencesAProtectedValueAndAFile")):
        await run.reload_as("storage: read back after a reload", **READ)
    await run.disconnect()


async def after_restart(run, debug_port):
    await run.connect(debug_port)
    await run.open("storage: read back after Chromium started again", **READ)
    await run.open("storage: a flush cut short by leaving the page", **step("torn-write", "TornWrite"))
    await run.disconnect()


# Chromium keeps an origin's quota from the time its storage first opens: a
# new session, the quota shrunk before the page loads.
async def full_quota(run, debug_port):
    await run.connect(debug_port)
    origin = run.base.rsplit("/", 1)[0]
    await run.page.call("Storage.overrideQuotaForOrigin", origin=origin, quotaSize=64 * 1024)
    await run.page.call("Page.navigate", url=run.url(**step("quota", "AFullQuotaFailsAsAFullDiskAndIsRetriedAtTheNextChange")))
    if await run.wait("storage: a full quota", r"vornak page tests: lift the quota|" + DONE):
        await run.page.call("Storage.overrideQuotaForOrigin", origin=origin)
        await run.page.evaluate("window.vornakQuotaLifted = true")
        if await run.wait("storage: retried once the quota is lifted"):
            await run.reload_as("storage: what the full quota held back", **step("quota-read", "WhatTheFullQuotaHeldBackIsStored"))
    await run.disconnect()


def stop(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("servers")
    parser.add_argument("--timeout", type=float, default=300)
    args = parser.parse_args()
    page = os.path.abspath(args.page)
    servers, ports = start_servers(args.servers, page)
    run = Run(f"http://127.0.0.1:{ports['http']}/{os.path.basename(page)}", ports, args.timeout)
    profile = tempfile.mkdtemp(prefix="vornak-chromium-")
    trust = [f"--ignore-certificate-errors-spki-list={ports['spki']}"]
    try:
        chromium, debug_port = start_chromium(profile, trust)
        try:
            asyncio.run(network_and_reload(run, debug_port))
        finally:
            stop(chromium)
        for session in (after_restart, full_quota):
            chromium, debug_port = start_chromium(profile, trust)
            try:
                asyncio.run(session(run, debug_port))
            finally:
                stop(chromium)
    finally:
        servers.stdin.close()
        try:
            servers.wait(10)
        except subprocess.TimeoutExpired:
            servers.kill()
        shutil.rmtree(profile, ignore_errors=True)
    for failure in run.failures:
        print(f"page tests: FAILED: {failure}")
    return 1 if run.failures else 0


if __name__ == "__main__":
    sys.exit(main())
