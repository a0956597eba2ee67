#!/usr/bin/env python3
"""Loads a real vexa-server with hostile clients and measures what a player meets.

  slow:  DRIBBLERS connections from ADDRESSES loopback addresses (127.x.y.z all reach loopback),
         each sending one byte of an endless request a second and reconnecting when cut off,
         while one player on 127.0.0.1 sends signed requests one after another; prints the
         player's latency percentiles and how many requests failed or timed out.
  busy:  CLIENTS keep-alive clients on one address send requests in a loop; prints how the
         answers ended: 200, a complete 503, a short read, a reset or broken pipe, other errors.

  scripts/server_load.py slow --server build/server/vexa-server [--dribblers 2000 --addresses 500]
  scripts/server_load.py busy --server build/server/vexa-server [--clients 32 --seconds 20]
"""
import argparse
import asyncio
import hashlib
import http.client
import os
import resource
import socket
import subprocess
import sys
import tempfile
import threading
import time

GAME_ID = "vexa"
OFFSET = 4242


def signed_headers(device):
    now = int(time.time())
    request_id = hashlib.md5(f"{GAME_ID}{now - OFFSET}".encode()).hexdigest()
    return {"X-Request-ID": request_id, "X-Request-DateTime": str(now), "X-Game-ID": GAME_ID,
            "X-User-ID": device, "X-Build-Version": "0.1.0"}


def start_server(exe, extra):
    folder = tempfile.mkdtemp(prefix="vexa-load-")
    proc = subprocess.Popen([exe, "--db", os.path.join(folder, "load.db"), "--request-offset", str(OFFSET),
                             "--listen", "127.0.0.1:0", *extra],
                            stdout=subprocess.PIPE, stderr=open(os.path.join(folder, "server.log"), "w"), text=True)
    line = proc.stdout.readline()
    if "listening on" not in line:
        proc.kill()
        sys.exit(f"server_load: the server did not start: {line!r}")
    port = int(line.rsplit(":", 1)[1])
    print(f"server: {exe} on port {port} (log: {folder}/server.log)")
    return proc, port, folder


def create_user(port, device):
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    body = f"UserID={device}"
    h = signed_headers(device)
    h["Content-Type"] = "application/x-www-form-urlencoded"
    c.request("POST", "/api/v1/user/", body, h)
    r = c.getresponse()
    r.read()
    c.close()
    if r.status != 200:
        sys.exit(f"server_load: cannot create the player ({r.status})")


def percentile(values, p):
    if not values:
        return float("nan")
    s = sorted(values)
    return s[min(len(s) - 1, int(p / 100.0 * len(s)))]


async def dribbler(port, address, stop, counts):
    request = b"POST /api/v1/counter/ HTTP/1.1\r\nHost: x\r\nX-Filler: " + b"a" * 100000
    while not stop.is_set():
        try:
            reader, writer = await asyncio.open_connection("127.0.0.1", port, local_addr=(address, 0))
        except OSError:
            counts["connect failed"] += 1
            await asyncio.sleep(1)
            continue
        counts["connections"] += 1
        at = 0
        try:
            while not stop.is_set() and not reader.at_eof():
                writer.write(request[at % len(request):at % len(request) + 1])
                at += 1
                await writer.drain()
                try:
                    await asyncio.wait_for(reader.read(4096), timeout=1.0)
                except asyncio.TimeoutError:
                    pass
        except (ConnectionError, OSError):
            pass
        counts["cut off"] += 1
        writer.close()


def player(port, seconds, stop_at, out):
    device = "load-player"
    conn = None
    while time.time() < stop_at:
        start = time.perf_counter()
        try:
            if conn is None:
                conn = http.client.HTTPConnection("127.0.0.1", port, timeout=seconds)
            conn.request("GET", "/api/v1/counter/?Counter=hourlyCounter", headers=signed_headers(device))
            r = conn.getresponse()
            r.read()
            elapsed = time.perf_counter() - start
            out["latency"].append(elapsed)
            if r.status != 200:
                out["not 200"] += 1
            if r.getheader("Connection", "").lower() == "close":
                conn.close()
                conn = None
        except socket.timeout:
            out["timed out"] += 1
            conn = None
        except (OSError, http.client.HTTPException):
            out["failed"] += 1
            conn = None
        time.sleep(0.05)


def run_slow(args):
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    proc, port, _ = start_server(args.server, args.server_args)
    try:
        create_user(port, "load-player")
        stop_at = time.time() + args.warmup + args.seconds
        results = {"latency": [], "not 200": 0, "timed out": 0, "failed": 0}
        counts = {"connections": 0, "cut off": 0, "connect failed": 0}

        async def main():
            stop = asyncio.Event()
            tasks = []
            for i in range(args.dribblers):
                a = i % args.addresses
                address = f"127.{1 + a // 65024}.{(a // 254) % 256}.{a % 254 + 1}"
                tasks.append(asyncio.create_task(dribbler(port, address, stop, counts)))
                if i % 100 == 99:
                    await asyncio.sleep(0.05)
            await asyncio.sleep(args.warmup)
            print(f"dribblers: {args.dribblers} from {args.addresses} addresses, "
                  f"{counts['connections']} connected so far")
            t = threading.Thread(target=player, args=(port, 10.0, stop_at, results))
            t.start()
            while t.is_alive():
                await asyncio.sleep(0.2)
            stop.set()
            await asyncio.gather(*tasks, return_exceptions=True)

        asyncio.run(main())
        lat = results["latency"]
        total = len(lat) + results["timed out"] + results["failed"]
        print(f"player: {total} requests, {results['timed out']} timed out (10 s), {results['failed']} failed, "
              f"{results['not 200']} not 200")
        if lat:
            print("player latency: p50 %.1f ms, p99 %.1f ms, max %.1f ms" %
                  (percentile(lat, 50) * 1e3, percentile(lat, 99) * 1e3, max(lat) * 1e3))
        print(f"dribbler connections: {counts['connections']} opened, {counts['cut off']} ended, "
              f"{counts['connect failed']} connects failed")
    finally:
        proc.terminate()
        proc.wait()


def busy_client(port, stop_at, out, lock):
    device = "load-busy"
    conn = None
    while time.time() < stop_at:
        outcome = None
        try:
            if conn is None:
                conn = http.client.HTTPConnection("127.0.0.1", port, timeout=10, source_address=("127.0.0.9", 0))
            conn.request("GET", "/api/v1/counter/?Counter=hourlyCounter", headers=signed_headers(device))
            r = conn.getresponse()
            body = r.read()
            if r.status == 503:
                outcome = "503 complete" if r.getheader("Retry-After") else "503 without Retry-After"
            else:
                outcome = f"{r.status}"
            if r.getheader("Connection", "").lower() == "close":
                conn.close()
                conn = None
            if r.status == 503:
                time.sleep(0.01)
        except http.client.IncompleteRead:
            outcome = "short read"
            conn = None
        except (ConnectionResetError, BrokenPipeError):
            outcome = "reset or broken pipe"
            conn = None
        except http.client.RemoteDisconnected:
            outcome = "closed without an answer"
            conn = None
        except (OSError, http.client.HTTPException) as e:
            outcome = f"other: {type(e).__name__}"
            conn = None
        with lock:
            out[outcome] = out.get(outcome, 0) + 1


def run_busy(args):
    proc, port, _ = start_server(args.server, args.server_args)
    try:
        create_user(port, "load-busy")
        stop_at = time.time() + args.seconds
        out, lock = {}, threading.Lock()
        threads = [threading.Thread(target=busy_client, args=(port, stop_at, out, lock)) for _ in range(args.clients)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        total = sum(out.values())
        print(f"busy: {args.clients} clients on 127.0.0.9 for {args.seconds} s, {total} requests:")
        for k in sorted(out):
            print(f"  {k}: {out[k]}")
    finally:
        proc.terminate()
        proc.wait()


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("mode", choices=["slow", "busy"])
    p.add_argument("--server", default="build/server/vexa-server")
    p.add_argument("--dribblers", type=int, default=2000)
    p.add_argument("--addresses", type=int, default=500)
    p.add_argument("--clients", type=int, default=32)
    p.add_argument("--seconds", type=float, default=20)
    p.add_argument("--warmup", type=float, default=3)
    p.add_argument("server_args", nargs="*", help="passed to the server (after --)")
    args = p.parse_args()
    (run_slow if args.mode == "slow" else run_busy)(args)


if __name__ == "__main__":
    main()
