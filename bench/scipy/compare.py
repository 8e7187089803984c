"""Times qelsolve (and qel running a macro) beside SciPy on the same equations from
the same guesses: the 1-D Bratu problem u'' + lambda exp(u) = 0, u(0) = u(1) = 0, by
central differences (written as explicit lines and as a DUPLICATE block), and 1,000
Solve Table runs of 20 coupled nonlinear equations. Every program runs as a process of
its own, in turn, several times; the times are of whole processes. Prints each time
(min and median), each ratio qel / SciPy (min and median over the rounds: below 1 means
qel is faster) and whether the solutions agree.

Run it through run.sh, which installs SciPy when it is missing.
"""
import argparse
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
LAMBDA = 3.0
GUESS = 1.0            # the default guess of a new variable
TABLE_RUNS = 1000
TABLE_UNKNOWNS = 20
AGREE = 1e-6           # largest difference of two solutions that agree
# SAVETABLE writes every value with six significant digits (1.23457E+0000), whatever
# the column's display format: a saved value agrees with SciPy's when it differs from
# it by at most half a unit of its sixth digit (the rounding) and AGREE beyond that.
TABLE_DIGITS = 6


def crlf(lines):
    return "\r\n".join(lines) + "\r\n"


def bratu_lines(n):
    out = ["{ Bratu problem, %d interior points, one equation a line }" % n,
           "lambda = %g" % LAMBDA, "h = 1/%d" % (n + 1), "u[0] = 0", "u[%d] = 0" % (n + 1)]
    for i in range(1, n + 1):
        out.append("(u[%d] - 2*u[%d] + u[%d])/h^2 + lambda*exp(u[%d]) = 0" % (i - 1, i, i + 1, i))
    return crlf(out)


def bratu_duplicate(n):
    return crlf(["{ Bratu problem, %d interior points, by DUPLICATE }" % n,
                 "N = %d" % n, "lambda = %g" % LAMBDA, "h = 1/(N+1)", "u[0] = 0", "u[N+1] = 0",
                 "DUPLICATE i = 1, N",
                 "  (u[i-1] - 2*u[i] + u[i+1])/h^2 + lambda*exp(u[i]) = 0",
                 "END"])


def x(i):
    return "x%d" % i


def table_model():
    out = ["{ %d coupled nonlinear equations }" % TABLE_UNKNOWNS]
    for i in range(1, TABLE_UNKNOWNS + 1):
        eq = "%s^3 + %s" % (x(i), x(i))
        if i > 1:
            eq += " - 0.3*" + x(i - 1)
        if i < TABLE_UNKNOWNS:
            eq += " - 0.3*" + x(i + 1)
        out.append(eq + " = a + %d/10" % i)
    return crlf(out)


def table_macro(model, result):
    names = [x(i) for i in range(1, TABLE_UNKNOWNS + 1)]
    return crlf(["OPEN %s" % model, "NEWTABLE %d a %s" % (TABLE_RUNS, " ".join(names)),
                 "ALTERVAL a FIRST=1 LAST=10", "SOLVETABLE", "SAVETABLE %s" % result])


TIME = "/usr/bin/time"


def run_timed(command, cwd, stdout_path=None):
    """Runs a process; returns (wall seconds, processor seconds, peak resident kB, status).
    The peak is the one /usr/bin/time reports: the rusage of a child started from
    Python also counts the interpreter's pages from before the program was started."""
    out = open(stdout_path, "wb") if stdout_path else subprocess.DEVNULL
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    peak_file = os.path.join(cwd, "peak.txt")
    if os.path.exists(TIME):
        command = [TIME, "-f", "%M", "-o", peak_file] + command
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=cwd, stdout=out, stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if stdout_path:
        out.close()
    peak = usage.ru_maxrss
    if os.path.exists(TIME):
        with open(peak_file) as f:
            peak = int(f.read().split()[-1])
    return seconds, usage.ru_utime + usage.ru_stime, peak, process.returncode


def read_qel_array(path, n):
    values = {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            name, _, rest = line.partition("=")
            if name.startswith("u[") and name.endswith("]"):
                values[int(name[2:-1])] = float(rest.split()[0])
    if any(i not in values for i in range(1, n + 1)):
        return None
    return [values[i] for i in range(1, n + 1)]


def read_scipy(path):
    try:
        with open(path) as f:
            lines = f.read().splitlines()
    except OSError:
        return [], False, "no solution written"
    if not lines:
        return [], False, "no solution written"
    ok = lines[-1] == "status OK"
    rows = [[float(v) for v in line.split("\t")] for line in lines[:-1]]
    return rows, ok, lines[-1]


def read_qel_table(path):
    # SAVETABLE: a header line of column names, then one run a line, tab separated.
    with open(path, encoding="latin-1") as f:
        lines = [line for line in f.read().splitlines() if line.strip()]
    return [[float(v) for v in line.split("\t")] for line in lines[1:]]


def last_digit(value, digits=TABLE_DIGITS):
    """One unit of the last of `digits` significant digits of value, as written."""
    if value == 0:
        return 10.0 ** (1 - digits)
    return 10.0 ** (math.floor(math.log10(abs(value))) + 1 - digits)


def largest_table_difference(ours, theirs):
    """The largest difference of a saved value from SciPy's beyond the rounding to the
    digits written (0 when every difference is within it); inf when the tables differ
    in shape."""
    if len(ours) != len(theirs) or any(len(p) != len(q) for p, q in zip(ours, theirs)):
        return math.inf
    return max(max(abs(p - q) - last_digit(p) / 2, 0.0)
               for row_p, row_q in zip(ours, theirs) for p, q in zip(row_p, row_q))


def largest_difference(a, b):
    if a is None or b is None or len(a) != len(b):
        return math.inf
    return max(abs(p - q) for p, q in zip(a, b))


class Timings:
    def __init__(self):
        self.times = {}
        self.cpu = {}
        self.memory = {}

    def add(self, name, seconds, cpu, kb):
        self.times.setdefault(name, []).append(seconds)
        self.cpu.setdefault(name, []).append(cpu)
        self.memory[name] = max(self.memory.get(name, 0), kb)


def show_times(timings, names):
    print("  %-30s %9s %9s   %9s %9s  %8s" % ("whole process (s)", "wall min", "median", "cpu min", "median", "peak MB"))
    for name in names:
        t, c = timings.times[name], timings.cpu[name]
        print("  %-30s %9.3f %9.3f   %9.3f %9.3f  %8.1f" %
              (name, min(t), statistics.median(t), min(c), statistics.median(c), timings.memory[name] / 1024.0))


# The speed targets, as the largest ratio qel / SciPy of the median processor times,
# and the smallest N each applies from.
GOALS = {
    "SciPy sparse Newton": [(1.0, 0, "faster than the sparse Newton"),
                            (0.8, 9000, "at most 0.8 of the sparse Newton from N = 9,000")],
    "SciPy newton_krylov": [(1 / 30.0, 2000, "at least 30 times faster than newton_krylov")],
    "SciPy fsolve loop, Jacobian": [(1.0, 0, "no slower than the fsolve loop"),
                                    (0.25, 0, "at most a quarter of the fsolve loop")],
}


def show_ratios(timings, qel_names, other_names, n=0):
    # Each round's qel run beside the SciPy run that followed it.
    for q in qel_names:
        for o in other_names:
            wall = [a / b for a, b in zip(timings.times[q], timings.times[o])]
            cpu = [a / b for a, b in zip(timings.cpu[q], timings.cpu[o])]
            print("  ratio %-19s / %-27s wall min %6.3f median %6.3f   cpu min %6.3f median %6.3f" %
                  (q, o, min(wall), statistics.median(wall), min(cpu), statistics.median(cpu)))
            for limit, smallest, what in GOALS.get(o, []):
                if n < smallest:
                    continue
                median = statistics.median(cpu)
                print("    goal: %s (ratio at most %.3f): %s" % (what, limit, "met" if median <= limit else "NOT MET"))


def bratu(args, folder, n, agreement):
    lines_model = os.path.join(folder, "bratu-lines-%d.txt" % n)
    dup_model = os.path.join(folder, "bratu-duplicate-%d.txt" % n)
    with open(lines_model, "w", newline="") as f:
        f.write(bratu_lines(n))
    with open(dup_model, "w", newline="") as f:
        f.write(bratu_duplicate(n))
    programs = [("qelsolve lines", [args.qelsolve, "--exact", lines_model], "qel"),
                ("qelsolve DUPLICATE", [args.qelsolve, "--exact", dup_model], "qel")]
    scipy_methods = [("newton", "SciPy sparse Newton")]
    if n <= args.krylov_max:
        scipy_methods.append(("krylov", "SciPy newton_krylov"))
    if n <= args.fsolve_max:
        scipy_methods.append(("fsolve", "SciPy fsolve"))
    for method, name in scipy_methods:
        out = os.path.join(folder, "scipy-%s-%d.txt" % (method, n))
        programs.append((name, [sys.executable, os.path.join(HERE, "solvers.py"), "bratu", method, str(n),
                                repr(LAMBDA), repr(GUESS), out], out))
    timings = Timings()
    solutions = {}
    for _ in range(args.rounds):
        for name, command, result in programs:
            stdout = os.path.join(folder, "out.txt") if result == "qel" else None
            if result != "qel" and os.path.exists(result):
                os.remove(result)
            seconds, cpu, kb, status = run_timed(command, folder, stdout)
            timings.add(name, seconds, cpu, kb)
            if result == "qel":
                solutions[name] = (read_qel_array(stdout, n) if status == 0 else None, status == 0,
                                   "status %d" % status)
            else:
                rows, ok, why = read_scipy(result)
                solutions[name] = ([r[0] for r in rows], ok, why)
    print("Bratu, lambda = %g, N = %d, every u from %g (%d rounds):" % (LAMBDA, n, GUESS, args.rounds))
    show_times(timings, [p[0] for p in programs])
    show_ratios(timings, ["qelsolve lines", "qelsolve DUPLICATE"], [p[0] for p in programs[2:]], n)
    reference = solutions["qelsolve lines"][0]
    for name, (values, ok, why) in solutions.items():
        diff = largest_difference(reference, values)
        umax = max(values) if values else float("nan")
        agrees = ok and diff <= AGREE
        agreement.append(agrees or name == "SciPy fsolve" and not ok)
        print("  %-34s max u %.12f  largest difference from qelsolve lines %.1e  %s" %
              (name, umax, diff, "agrees" if agrees else "DOES NOT AGREE (%s)" % why if ok else "FAILED: " + why))
    median = lambda values: statistics.median(values)
    return [(median(timings.times[q]), median(timings.cpu[q])) for q in ("qelsolve lines", "qelsolve DUPLICATE")]


def solve_table(args, folder, agreement):
    model = os.path.join(folder, "table-model.txt")
    macro = os.path.join(folder, "table.vuv")
    result = os.path.join(folder, "table-qel.txt")
    scipy_out = os.path.join(folder, "table-scipy.txt")
    with open(model, "w", newline="") as f:
        f.write(table_model())
    with open(macro, "w", newline="") as f:
        f.write(table_macro("table-model.txt", "table-qel.txt"))
    programs = [("qel macro SOLVETABLE", [args.qel, macro, "--log", os.path.join(folder, "table.log")]),
                ("SciPy fsolve loop, Jacobian", [sys.executable, os.path.join(HERE, "solvers.py"), "table",
                                                 str(TABLE_RUNS), str(TABLE_UNKNOWNS), repr(GUESS), scipy_out])]
    timings = Timings()
    status = 0
    for _ in range(args.rounds):
        for name, command in programs:
            for stale in (result, scipy_out):
                if os.path.exists(stale) and (name.startswith("qel") == (stale == result)):
                    os.remove(stale)
            seconds, cpu, kb, code = run_timed(command, folder)
            timings.add(name, seconds, cpu, kb)
            if name.startswith("qel"):
                status = status or code
    print("Solve Table, %d runs of %d coupled nonlinear equations, every run from %g (%d rounds):" %
          (TABLE_RUNS, TABLE_UNKNOWNS, GUESS, args.rounds))
    show_times(timings, [p[0] for p in programs])
    show_ratios(timings, ["qel macro SOLVETABLE"], ["SciPy fsolve loop, Jacobian"])
    ours = read_qel_table(result) if status == 0 and os.path.exists(result) else []
    theirs, ok, why = read_scipy(scipy_out)
    diff = largest_table_difference(ours, theirs) if len(ours) == len(theirs) == TABLE_RUNS else math.inf
    agrees = ok and status == 0 and diff <= AGREE
    agreement.append(agrees)
    print("  runs %d and %d, written with %d significant digits; largest difference beyond their rounding "
          "%.1e  %s" % (len(ours), len(theirs), TABLE_DIGITS, diff,
                        "agree" if agrees else "DO NOT AGREE (qel status %d, SciPy %s)" % (status, why)))


def startup(args, folder):
    model = os.path.join(folder, "one.txt")
    with open(model, "w", newline="") as f:
        f.write("x = 1\r\n")
    times, cpus, peak = [], [], 0
    for _ in range(max(args.rounds, 5)):
        seconds, cpu, kb, _ = run_timed([args.qelsolve, model], folder)
        times.append(seconds)
        cpus.append(cpu)
        peak = max(peak, kb)
    print("qelsolve on x = 1: wall min %.4f s median %.4f s, cpu min %.4f s median %.4f s, peak %.1f MB" %
          (min(times), statistics.median(times), min(cpus), statistics.median(cpus), peak / 1024.0))


def main():
    build = os.path.normpath(os.path.join(HERE, "..", "..", "build", "bin"))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--qelsolve", default=os.path.join(build, "qelsolve"))
    parser.add_argument("--qel", default=os.path.join(build, "qel"))
    parser.add_argument("--sizes", default="1000,2000,3000,9000", help="the Bratu N, comma separated")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--fsolve-max", type=int, default=1000,
                        help="largest N for fsolve (its dense Jacobian grows as N^2, its factorisation as N^3; "
                             "N = 3,000 takes 1 to 2 minutes a run)")
    parser.add_argument("--krylov-max", type=int, default=3000,
                        help="largest N for newton_krylov (N = 9,000 takes 3 to 5 minutes a run)")
    parser.add_argument("--keep", help="a folder to write the models and solutions into (kept)")
    parser.add_argument("--no-table", action="store_true", help="leave out the Solve Table comparison")
    args = parser.parse_args()
    args.qelsolve, args.qel = os.path.abspath(args.qelsolve), os.path.abspath(args.qel)
    folder = args.keep or tempfile.mkdtemp(prefix="qel-scipy-")
    os.makedirs(folder, exist_ok=True)
    agreement = []
    try:
        startup(args, folder)
        sizes = [int(s) for s in args.sizes.split(",")]
        medians = {}
        for n in sizes:
            medians[n] = bratu(args, folder, n, agreement)
        if len(sizes) > 1:
            low, high = min(sizes), max(sizes)
            for k, form in enumerate(("lines", "DUPLICATE")):
                big, small = medians[high][k], medians[low][k]
                print("qelsolve %s: from N = %d to %d the median time grows as N^%.2f (wall), N^%.2f (cpu)" %
                      (form, low, high, math.log(big[0] / small[0]) / math.log(high / low),
                       math.log(big[1] / small[1]) / math.log(high / low)))
        if not args.no_table:
            solve_table(args, folder, agreement)
    finally:
        if not args.keep:
            shutil.rmtree(folder, ignore_errors=True)
    if not all(agreement):
        print("Some solutions do not agree (above).")
        return 1
    print("Every solution agrees.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
