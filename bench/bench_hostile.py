#!/usr/bin/python3
"""The command server program under the hostile clients' big attacks, with the figures
they cost it: resident memory under a ping flood from a client that never reads, the
sockets that never finish TLS or the upgrade and how long the server takes to close
them, and the wrong passwords per second that rotating source addresses get checked.
Each figure is printed beside the load average of the moment.

    bench/bench_hostile.py BUILD [--runs N] [--only ping|idle|guess]

BUILD is a build tree (build-release) holding tests/velamor_command_server. The server
runs with its shipped limits on a free loopback port; the hostile clients are those of
tests/net/tools/hostile_client.py."""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CLIENT = os.path.join(HERE, "..", "tests", "net", "tools", "hostile_client.py")
USER = "admin"
PASSWORD = "907318"


def load():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def resident_mib(pid, field="VmRSS"):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    return 0.0


class Server:
    def __init__(self, build, workdir):
        cert = os.path.join(workdir, "server.crt")
        key = os.path.join(workdir, "server.key")
        if not os.path.exists(cert):
            subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                            "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                            "-addext", "subjectAltName=IP:127.0.0.1"], check=True, capture_output=True)
        self.cert = cert
        self.process = subprocess.Popen(
            [os.path.join(build, "tests", "velamor_command_server"), "--cert", cert, "--key", key,
             "--data-root", os.path.join(workdir, "data"), "--port", "0", "--user", USER, "--password", PASSWORD,
             "--project-open"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        for line in self.process.stdout:
            match = re.match(r"LISTENING (\d+)", line)
            if match:
                self.port = int(match.group(1))
                break
        else:
            raise RuntimeError("the server did not start")

    def stop(self):
        self.process.kill()
        self.process.wait()


def hostile(server, mode, *arguments, timeout=900):
    done = subprocess.run(["/usr/bin/python3", CLIENT, mode, "--port", str(server.port), "--cert", server.cert,
                           "--user", USER, "--password", PASSWORD, *arguments],
                          capture_output=True, text=True, timeout=timeout)
    if done.returncode != 0:
        raise RuntimeError(f"{mode}: {done.stdout}{done.stderr}")
    return done.stdout.strip()


def sampled(server, work):
    """Runs work() while sampling the server's resident memory; returns its result, the
    memory before, the highest sample, and the memory 5 s after."""
    samples = []
    stop = threading.Event()

    def sample():
        while not stop.is_set():
            samples.append(resident_mib(server.process.pid))
            time.sleep(0.05)

    before = resident_mib(server.process.pid)
    sampler = threading.Thread(target=sample)
    sampler.start()
    try:
        result = work()
    finally:
        stop.set()
        sampler.join()
    time.sleep(5)
    return result, before, max(samples + [before]), resident_mib(server.process.pid)


def ping(build, workdir):
    server = Server(build, workdir)
    try:
        result, before, peak, after = sampled(server, lambda: hostile(server, "ping-flood", "--seconds", "60"))
        print(f"ping-flood: {result}; resident {before:.0f} MiB before, {peak:.0f} MiB at most "
              f"(+{peak - before:.1f}), {after:.0f} MiB 5 s after; load {load()}", flush=True)
        return peak - before
    finally:
        server.stop()


def idle(build, workdir):
    server = Server(build, workdir)
    try:
        result = hostile(server, "idle", "--count", "1000", "--slow-count", "200", "--within", "120")
        closed, opened, last = result.split()[1:]
        print(f"idle: {closed} of {opened} sockets (1,000 plain TCP, 1,000 TLS only, 200 slow upgrades) closed, "
              f"the last {last} s after they were opened; load {load()}", flush=True)
        return float(last)
    finally:
        server.stop()


def guess(build, workdir):
    server = Server(build, workdir)
    try:
        result = hostile(server, "guess", "--addresses", "1500", "--seconds", "60", "--parallel", "64")
        rate = float(result.split()[3])
        print(f"guess: {result} from 1,500 rotating addresses in 60 s; load {load()}", flush=True)
        return rate
    finally:
        server.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--only", choices=["ping", "idle", "guess"])
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    cases = {"ping": (ping, "MiB of growth"), "idle": (idle, "s to the last close"),
             "guess": (guess, "checked attempts per second")}
    with tempfile.TemporaryDirectory() as workdir:
        for name, (case, unit) in cases.items():
            if args.only and name != args.only:
                continue
            figures = [case(build, workdir) for _ in range(args.runs)]
            print(f"{name}: {unit}: min {min(figures):.2f} median {statistics.median(figures):.2f} "
                  f"max {max(figures):.2f} over {len(figures)} runs", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
