# A web-socket echo server on python3-websockets, an outside peer for the
# client's interoperation tests. Prints its port, then echoes every message;
# a message "close:<code>" makes it close with that code instead, and
# "text:<words>" makes it answer <words> as a text frame.
import asyncio
import sys

import websockets


async def echo(websocket, path=None):
    async for message in websocket:
        data = message.encode() if isinstance(message, str) else message
        if data.startswith(b"close:"):
            await websocket.close(code=int(data[6:]))
            return
        if data.startswith(b"text:"):
            await websocket.send(data[5:].decode())
            continue
        await websocket.send(message)


async def main():
    async with websockets.serve(echo, "127.0.0.1", 0, subprotocols=["GpBinaryV16"]) as server:
        print(server.sockets[0].getsockname()[1], flush=True)
        await asyncio.Future()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
