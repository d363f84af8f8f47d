"""A 2-level x 3-seed sweep through the local engine, and the same sweep
through a one-machine Slurm cluster, giving byte-identical tables."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
BALANCE = os.path.join(REPO, "tools", "balance")
BINARY = os.environ.get("DRAWFIGHT_BINARY", os.path.join(REPO, "build", "app", "drawfight"))
SWEEP = ["--levels", "1-2", "--seeds", "3", "--tiers", "1,h2", "--binary", BINARY]


def balance(out, *extra, env=None):
    return subprocess.run([sys.executable, BALANCE, *SWEEP, "--out", out, *extra], capture_output=True, text=True,
                          env=env, timeout=900)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class SweepTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="balance-sweep-")
        cls.local = os.path.join(cls.scratch, "local")
        cls.result = balance(cls.local, "--engine", "local", "--jobs", "2")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def test_local_sweep_writes_the_report(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        for name in ["report.html", "levels.csv", "skills.csv", "clear_rate.png", "heatmap_Default.png"]:
            self.assertTrue(os.path.getsize(os.path.join(self.local, name)) > 0, name)
        rows = read(os.path.join(self.local, "levels.csv")).decode().splitlines()
        self.assertEqual(len(rows), 1 + 2 * 2, rows)  # header, two tiers x two levels
        self.assertIn("Default,h2,1,3,", rows[3])

    def test_a_rerun_skips_finished_runs_and_redoes_a_damaged_one(self):
        again = os.path.join(self.scratch, "again")
        shutil.copytree(self.local, again)
        plan = os.path.join(again, "plan.json")
        text = read(plan).decode().replace(self.local, again)
        with open(plan, "w", encoding="utf-8") as f:
            f.write(text)
        os.remove(os.path.join(again, "runs", "Default", "tier-1", "seed-2", "status.json"))
        result = balance(again, "--jobs", "2")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("5 already done", result.stderr)
        self.assertEqual(read(os.path.join(again, "levels.csv")), read(os.path.join(self.local, "levels.csv")))

    def test_a_failed_run_is_reported(self):
        broken = os.path.join(self.scratch, "broken")
        result = subprocess.run([sys.executable, BALANCE, "--levels", "1-1", "--seeds", "1", "--binary", BINARY,
                                 "--timeout", "0.5", "--out", broken], capture_output=True, text=True, timeout=300)
        self.assertEqual(result.returncode, 1)
        self.assertIn("timed out", result.stderr)
        self.assertIn("timed out", read(os.path.join(broken, "report.html")).decode())

    def test_slurm_engine_gives_the_same_tables(self):
        if shutil.which("sbatch") is None or shutil.which("slurmctld") is None:
            self.skipTest("Slurm is not installed (scripts/setup installs slurmctld slurmd slurm-client munge)")
        if os.geteuid() != 0 and shutil.which("sudo") is None:
            self.skipTest("a one-machine Slurm cluster needs root or sudo")
        env = dict(os.environ, SLURM_LOCAL_DIR=os.path.join(self.scratch, "slurm"),
                   SLURM_LOCAL_PORT=str(20000 + os.getpid() % 20000),
                   SLURM_CONF=os.path.join(self.scratch, "slurm", "slurm.conf"))
        cluster = os.path.join(REPO, "scripts", "slurm-local")
        up = subprocess.run([cluster, "up"], capture_output=True, text=True, env=env, timeout=300)
        try:
            self.assertEqual(up.returncode, 0, up.stdout + up.stderr)
            out = os.path.join(self.scratch, "slurm-out")
            result = balance(out, "--engine", "slurm", env=env)
            self.assertEqual(result.returncode, 0, result.stderr)
            for name in ["levels.csv", "skills.csv"]:
                self.assertEqual(read(os.path.join(out, name)), read(os.path.join(self.local, name)), name)
        finally:
            subprocess.run([cluster, "down"], capture_output=True, env=env, timeout=300)


if __name__ == "__main__":
    unittest.main()
