#!/usr/bin/python3
"""Start-up time and memory of the main program with the sample project, side by side
with a fair reference and a bare Qt window.

Measures, over several rounds, the time from starting the process to the line the
program prints once its main window has painted its first frame with the project open,
and the resident memory at that moment. Each round also starts, the same way and to the
same point (the first painted frame):
- bench/startup_fairwindow, the fair reference: linked to the same libraries as the
  program, with the shared OpenGL context and one OpenGL widget in a window over the
  screen, as the program's; what the program's own work is measured against;
- bench/startup_barewindow, a bare Qt Widgets window shown maximised.
They alternate, so that all meet the same load. Each run of the program gets a fresh home folder (first start: settings, ids
and the TLS pair are made) or, with --warm, reuses one.

Usage (a display is needed; under ./run.sh's conditions use xvfb-run):
  xvfb-run -a -s "-screen 0 1920x1080x24" bench/startup.py build-release [--runs 5] [--warm] [--before OTHER]
--before names a second tree (or a copy of its bin/, source/ and bench/startup_barewindow)
holding the program before a change: it runs in every round beside the two others, so
that a before/after comparison meets the same load.
A first start on a new data root makes the sample video's thumbnail with ffmpeg after the
window shows; for first starts each run then waits for it and prints the processor time
of the start with that child's (the time to the window stays the figure to the line).
Goals (Release): at most 1.5 x the fair reference's median, first start and warm, under
1.5 s on an idle machine, under 300 MiB. Beside the time, each run prints the processor time the process had used
by then, the number of shared libraries it had loaded and the machine's load average, and
the summary the share of the processors' time the hypervisor took (steal): on a shared,
loaded machine the time to the window says little without them.

--idle SECONDS then leaves each process alone: after a settling time (--settle, 5 s by
default) it measures the processor time the process takes over SECONDS with nothing
playing and nobody at the window, in cores (goal: the program <= 0.03, beside the bare
window's).
"""
import argparse
import os
import select
import statistics
import subprocess
import sys
import tempfile
import time

PROGRAM_READY = b"Velamor: main window shown with the project"
FAIR_READY = b"fair window shown"
BARE_READY = b"bare window shown"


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


def children_processor_seconds(pid):
    """User and system time of the process's children that it has waited for."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[13]) + int(fields[14])) / os.sysconf("SC_CLK_TCK")


def running_children(pid):
    names = []
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/children") as children:
                for child in children.read().split():
                    with open(f"/proc/{child}/comm") as comm:
                        names.append(comm.read().strip())
        except OSError:
            pass
    return names


def with_thumbnail(pid, limit=20):
    """The process's processor time once the thumbnail's ffmpeg, started about a second
    after the window, has ended and been reaped (its time then counts as the process's
    children's); None when it did not end within limit seconds."""
    start = time.monotonic()
    seen = False
    while time.monotonic() - start < limit:
        running = "ffmpeg" in running_children(pid)
        seen = seen or running
        if not running and (seen or time.monotonic() - start > 5):
            time.sleep(0.2)
            return processor_seconds(pid) + children_processor_seconds(pid)
        time.sleep(0.05)
    return None


def shared_libraries(pid):
    """The shared libraries mapped into the process."""
    names = set()
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            path = line.split()[-1]
            if ".so" in os.path.basename(path):
                names.add(path)
    return len(names)


def load_average():
    with open("/proc/loadavg") as loadavg:
        return float(loadavg.read().split()[0])


def steal_sample():
    """Clock ticks of the processors this process may run on: taken by the hypervisor, and in all.

    On a virtual machine whose host is busy, processors the guest sees as idle are still taken
    away for milliseconds at a time; the load average does not show it."""
    allowed = os.sched_getaffinity(0)
    steal = total = 0
    with open("/proc/stat") as stat:
        for line in stat:
            fields = line.split()
            if not fields or not fields[0].startswith("cpu") or not fields[0][3:].isdigit():
                continue
            if int(fields[0][3:]) not in allowed or len(fields) < 9:
                continue
            ticks = [int(f) for f in fields[1:9]]  # user nice system idle iowait irq softirq steal
            steal += ticks[7]
            total += sum(ticks)
    return steal, total


def stolen_percent(before, after):
    total = after[1] - before[1]
    return 100.0 * (after[0] - before[0]) / total if total > 0 else float("nan")


def environment(home):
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
    return env


def idle_cores(pid, settle, seconds):
    """Processor time the process takes over seconds, after settle, in cores."""
    time.sleep(settle)
    cpu, start = processor_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (processor_seconds(pid) - cpu) / (time.monotonic() - start)


def one_run(command, ready, env, timeout, idle=0, settle=5, thumbnail=False):
    """Seconds to the ready line, resident MiB, processor seconds and libraries then, the
    cores taken while idle (None without idle) and the processor seconds with the
    thumbnail's (None unless asked)."""
    start = time.monotonic()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    buffered = b""
    try:
        while time.monotonic() - start < timeout:
            readable, _, _ = select.select([proc.stdout], [], [], 0.5)
            if not readable:
                if proc.poll() is not None:
                    raise RuntimeError(f"{command[0]} ended with {proc.returncode} before its window was shown")
                continue
            chunk = os.read(proc.stdout.fileno(), 65536)
            if not chunk:
                raise RuntimeError(f"{command[0]} closed its output before its window was shown")
            buffered += chunk
            if ready in buffered:
                elapsed = time.monotonic() - start
                result = (elapsed, resident_mib(proc.pid), processor_seconds(proc.pid), shared_libraries(proc.pid))
                total = with_thumbnail(proc.pid) if thumbnail else None
                return result + (idle_cores(proc.pid, settle, idle) if idle > 0 else None, total)
        raise RuntimeError(f"{command[0]}: no window within the time limit")
    finally:
        proc.kill()
        proc.wait()


def summary(name, runs):
    times = [r[0] * 1000 for r in runs]
    memory = [r[1] for r in runs]
    return (f"{name}: min {min(times):.0f} ms, median {statistics.median(times):.0f} ms, max {max(times):.0f} ms; "
            f"{statistics.median(memory):.0f} MiB resident (max {max(memory):.0f} MiB), "
            f"{statistics.median(r[2] for r in runs) * 1000:.0f} ms of processor time, {runs[0][3]} shared libraries")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--warm", action="store_true", help="reuse one home folder (not a first start)")
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--before", help="a second build of the program, run beside this one in every round")
    parser.add_argument("--idle", type=float, default=0, help="seconds of idle processor time to measure after the start")
    parser.add_argument("--settle", type=float, default=5, help="seconds left to settle before the idle measurement")
    args = parser.parse_args()

    def program(build):
        return [os.path.join(build, "bin/Velamor"), os.path.join(build, "source/sample.vlprj")]

    # Each round starts every candidate once, in this order, each with the same kind of home.
    candidates = [("Velamor", program(args.build), PROGRAM_READY)]
    if args.before:
        candidates.append(("Velamor before", program(args.before), PROGRAM_READY))
    candidates.append(("fair reference", [os.path.join(args.build, "bench/startup_fairwindow")], FAIR_READY))
    candidates.append(("bare window", [os.path.join(args.build, "bench/startup_barewindow")], BARE_READY))
    programs = [name for name, _, ready in candidates if ready == PROGRAM_READY]
    results = {name: [] for name, _, _ in candidates}
    steal_start = steal_sample()
    with tempfile.TemporaryDirectory() as shared:
        for run in range(args.runs):
            for name, command, ready in candidates:
                with tempfile.TemporaryDirectory() as fresh:
                    result = one_run(command, ready, environment(shared if args.warm else fresh), args.timeout,
                                     args.idle, args.settle, thumbnail=not args.warm and name in programs)
                results[name].append(result)
                elapsed, mib, cpu, libraries, idle, total = result
                idle_text = f", idle {idle:.3f} of a core" if idle is not None else ""
                total_text = f" ({total * 1000:.0f} ms with the thumbnail's)" if total is not None else ""
                print(f"run {run + 1} {name}: {elapsed * 1000:.0f} ms, {mib:.0f} MiB resident, {cpu * 1000:.0f} ms of "
                      f"processor time{total_text}, {libraries} shared libraries{idle_text}, load {load_average():.2f}",
                      flush=True)
    for name, _, _ in candidates:
        print(summary(name, results[name]))
        totals = [r[5] for r in results[name] if r[5] is not None]
        if totals:
            print(f"{name} with the thumbnail: median {statistics.median(totals) * 1000:.0f} ms of processor time")
    if args.idle > 0:
        for name, _, _ in candidates:
            cores = [r[4] for r in results[name]]
            print(f"{name} idle over {args.idle:.0f} s: min {min(cores):.3f}, median {statistics.median(cores):.3f}, "
                  f"max {max(cores):.3f} of a core (goal for the program <= 0.03)")
    for reference_name in ("fair reference", "bare window"):
        reference = statistics.median(r[0] for r in results[reference_name])
        for name in programs:
            ratios = sorted(a[0] / b[0] for a, b in zip(results[name], results[reference_name]))
            print(f"{name} / {reference_name}: medians {statistics.median(r[0] for r in results[name]) / reference:.2f} x;"
                  f" pair by pair min {ratios[0]:.2f}, median {statistics.median(ratios):.2f}, max {ratios[-1]:.2f}")
    print(f"{os.cpu_count()} processors, load {load_average():.2f}, {stolen_percent(steal_start, steal_sample()):.1f} % "
          "of their time taken by the hypervisor over the runs; goal <= 1.5 x the fair reference, < 1500 ms on an "
          "idle machine, < 300 MiB")


if __name__ == "__main__":
    sys.exit(main())
