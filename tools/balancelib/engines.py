"""Engines that run a sweep's tasks. Both run the same task code
(`balance run-task`), so a task gives the same files whichever runs it.

- local: a pool of one process per core, each in a session of its own, so the
  kernel shares a busy machine's CPU fairly between the sweep and everything
  else;
- slurm: one job array, one array task per run, on any Slurm cluster whose
  nodes see the output folder and the repository (`--partition`, and the
  output folder on a shared file system).
"""
import os
import shutil
import subprocess
import sys
import time

from . import plan as planning

ENTRY = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "balance")


def task_command(plan_path, task_id):
    return [sys.executable, ENTRY, "run-task", "--plan", plan_path, "--task", str(task_id)]


class Progress:
    """Prints runs done / total, the rate and the time left, at most once a second."""

    def __init__(self, total, already, stream=sys.stderr):
        self.total, self.already, self.stream = total, already, stream
        self.started = time.monotonic()
        self.shown = 0.0

    def show(self, done, force=False):
        now = time.monotonic()
        interactive = self.stream.isatty()
        if not force and now - self.shown < (1.0 if interactive else 10.0):
            return
        self.shown = now
        fresh = done - self.already
        elapsed = now - self.started
        rate = fresh / elapsed if elapsed > 0 else 0.0
        left = (self.total - done) / rate if rate > 0 else float("nan")
        left_text = f"{left / 60:.1f} min left" if rate > 0 else "time left unknown"
        line = f"balance: {done}/{self.total} runs, {rate * 60:.1f} runs/min, {left_text}"
        self.stream.write(f"\r{line}   " if interactive else line + "\n")
        if force and interactive:
            self.stream.write("\n")
        self.stream.flush()


def run_local(plan, plan_path, pending, jobs, progress):
    running = {}
    queue = list(pending)
    done = len(plan["tasks"]) - len(pending)
    while queue or running:
        while queue and len(running) < jobs:
            task = queue.pop(0)
            running[task["id"]] = subprocess.Popen(task_command(plan_path, task["id"]), start_new_session=True,
                                                   stdout=subprocess.DEVNULL)
        for task_id, process in list(running.items()):
            if process.poll() is not None:
                del running[task_id]
                done += 1
        progress.show(done)
        time.sleep(0.05)
    progress.show(done, force=True)


def array_spec(ids):
    """Compact array indices: [0, 1, 2, 5, 7, 8] -> "0-2,5,7-8"."""
    ids = sorted(ids)
    parts, start = [], None
    for i, value in enumerate(ids):
        if start is None:
            start = value
        if i + 1 == len(ids) or ids[i + 1] != value + 1:
            parts.append(str(start) if start == value else f"{start}-{value}")
            start = None
    return ",".join(parts)


def run_slurm(plan, plan_path, pending, partition, progress, jobs=0, poll=0.5):
    for tool in ("sbatch", "squeue"):
        if shutil.which(tool) is None:
            raise RuntimeError(f"the slurm engine needs {tool} on PATH (see scripts/slurm-local)")
    logs = os.path.join(plan["out"], "slurm")
    os.makedirs(logs, exist_ok=True)
    command = ["sbatch", "--parsable", "--job-name", "drawfight-balance", f"--array={array_spec(t['id'] for t in pending)}{f'%{jobs}' if jobs else ''}",
               "--ntasks=1", "--cpus-per-task=1", "--output", os.path.join(logs, "task-%a.out"),
               "--chdir", os.path.dirname(ENTRY)]
    if partition:
        command += ["--partition", partition]
    # Expanded by the job's shell on the node, not here.
    command += ["--wrap", " ".join(task_command(plan_path, "$SLURM_ARRAY_TASK_ID"))]
    job = subprocess.run(command, check=True, capture_output=True, text=True).stdout.strip().split(";")[0]
    total = len(plan["tasks"])
    # sbatch --wait sleeps up to half a minute between checks; the queue is asked instead.
    while True:
        queued = subprocess.run(["squeue", "-h", "-j", job, "-o", "%i"], capture_output=True, text=True)
        done = sum(planning.task_done(plan, t) for t in plan["tasks"])
        progress.show(done)
        if queued.returncode == 0 and not queued.stdout.strip():
            break
        if queued.returncode != 0 and "Invalid job id" in queued.stderr:
            break  # finished long enough ago that the controller forgot it
        time.sleep(poll)
    progress.show(sum(planning.task_done(plan, t) for t in plan["tasks"]), force=True)
    return job
