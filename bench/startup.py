#!/usr/bin/python3
"""Start-up time and memory of the main program with the sample project.

Measures, over several runs, the time from starting the process to the line the program
prints once its main window is shown with the project open, and the resident memory at
that moment. Each run gets a fresh home folder (first start: settings, ids and the TLS
pair are made) or, with --warm, reuses one.

Usage (a display is needed; under ./run.sh's conditions use xvfb-run):
  xvfb-run -a -s "-screen 0 1920x1080x24" bench/startup.py build-release [--runs 5] [--warm]
Goal: under 2 s and under 300 MiB (Release). Beside the time, each run prints the processor
time the program had used by then and the machine's load average: on a shared, loaded
machine the time to the window says little without them.
"""
import argparse
import os
import select
import statistics
import subprocess
import sys
import tempfile
import time

READY = b"Velamor: main window shown with the project"


def resident_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def processor_seconds(pid):
    """User and system time of the process (all its threads) so far."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def load_average():
    with open("/proc/loadavg") as loadavg:
        return float(loadavg.read().split()[0])


def one_run(build, home, timeout):
    env = dict(os.environ)
    env.update({
        "HOME": home,
        "XDG_DATA_HOME": os.path.join(home, ".local/share"),
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_RUNTIME_DIR": os.path.join(home, "runtime"),
        "VELAMOR_COMMAND_PORT": "0",
        "VELAMOR_NO_DAEMON": "1",
        "LIBGL_ALWAYS_SOFTWARE": env.get("LIBGL_ALWAYS_SOFTWARE", "1"),
    })
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
    ini = os.path.join(env["XDG_DATA_HOME"], "TAVIK/ZvRender/config/ZvShow.ini")
    os.makedirs(os.path.dirname(ini), exist_ok=True)
    if not os.path.exists(ini):
        with open(ini, "w") as out:
            out.write("[General]\nlanguage=0\n")
    program = os.path.join(build, "bin/Velamor")
    project = os.path.join(build, "source/sample.vlprj")
    start = time.monotonic()
    proc = subprocess.Popen([program, project], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    buffered = b""
    try:
        while time.monotonic() - start < timeout:
            ready, _, _ = select.select([proc.stdout], [], [], 0.5)
            if not ready:
                if proc.poll() is not None:
                    raise RuntimeError(f"Velamor ended with {proc.returncode} before its window was shown")
                continue
            chunk = os.read(proc.stdout.fileno(), 65536)
            if not chunk:
                raise RuntimeError("Velamor closed its output before its window was shown")
            buffered += chunk
            if READY in buffered:
                elapsed = time.monotonic() - start
                return elapsed, resident_mib(proc.pid), processor_seconds(proc.pid)
        raise RuntimeError("no window within the time limit")
    finally:
        proc.kill()
        proc.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--warm", action="store_true", help="reuse one home folder (not a first start)")
    parser.add_argument("--timeout", type=float, default=60)
    args = parser.parse_args()
    times, memory, processor = [], [], []
    with tempfile.TemporaryDirectory() as shared:
        for run in range(args.runs):
            with tempfile.TemporaryDirectory() as fresh:
                home = shared if args.warm else fresh
                elapsed, mib, cpu = one_run(args.build, home, args.timeout)
            times.append(elapsed)
            memory.append(mib)
            processor.append(cpu)
            print(f"run {run + 1}: {elapsed * 1000:.0f} ms, {mib:.0f} MiB resident, {cpu * 1000:.0f} ms of "
                  f"processor time, load {load_average():.2f}", flush=True)
    print(f"median: {statistics.median(times) * 1000:.0f} ms (max {max(times) * 1000:.0f} ms), "
          f"{statistics.median(memory):.0f} MiB resident (max {max(memory):.0f} MiB), "
          f"{statistics.median(processor) * 1000:.0f} ms of processor time, {os.cpu_count()} processors; "
          "goal < 2000 ms, < 300 MiB")


if __name__ == "__main__":
    sys.exit(main())
