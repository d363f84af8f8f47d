"""What a sweep runs: one task per balance variant x growth tier x seed, each a
headless, unrendered autoplay process with its own data folder, a prepared
save and a trace. A task's outputs live in its own folder, so a sweep can be
resumed and any engine can run any task."""
import json
import os
import subprocess
import time

from . import reduce

# Balance variants as the fields they write into the user record: the tables
# by name, and the test-group versions as the record's switch sets them.
VARIANTS = {
    "Default": {},
    "ToralMaster": {"masterDataName": "ToralMaster"},
    "ToralMaster2": {"masterDataName": "ToralMaster2"},
    "ToralS2": {"masterDataName": "ToralMaster", "level1SkillPreviewCount": 2, "forcePreviewSkill": 0},
    "ToralS2Preview": {"masterDataName": "ToralMaster", "level1SkillPreviewCount": 2, "forcePreviewSkill": 1},
    "RewardWhirlwind": {"rewardSkillNames": ["旋風脚"]},
}
SAVE_PATH = os.path.join("SaveData", "UserData", "user_data.txt")
STATUS = "status.json"


def parse_levels(text):
    """"A-B" or "N" (levels 1 to N). Raises ValueError on anything else."""
    parts = str(text).split("-")
    try:
        numbers = [int(p) for p in parts]
    except ValueError:
        raise ValueError(f"bad level range {text!r}: use A-B or N") from None
    if len(numbers) == 1:
        numbers = [1, numbers[0]]
    if len(numbers) != 2 or not (1 <= numbers[0] <= numbers[1] <= 1_000_000):
        raise ValueError(f"bad level range {text!r}: use A-B with 1 <= A <= B")
    return numbers[0], numbers[1]


def parse_tiers(text):
    """A comma list of tiers ("1,3,5", "1,h2,a2"); one bare number N means tiers 1..N."""
    items = [t.strip() for t in str(text).split(",") if t.strip()]
    if len(items) == 1 and items[0].isdigit():
        items = [str(n) for n in range(1, int(items[0]) + 1)]
    for item in items:
        reduce.parse_tier(item)
    if not items:
        raise ValueError("no growth tiers given")
    return items


def parse_variants(text):
    names = [v.strip() for v in str(text).split(",") if v.strip()]
    for name in names:
        if name not in VARIANTS:
            raise ValueError(f"unknown variant {name!r}; known: {', '.join(VARIANTS)}")
    return names


def make_plan(out, binary, levels, seeds, tiers, variants, timeout, base_save):
    first, last = levels
    tasks = []
    for variant in variants:
        for tier in tiers:
            for seed in seeds:
                folder = os.path.join("runs", variant, f"tier-{tier}", f"seed-{seed}")
                tasks.append({"id": len(tasks), "variant": variant, "tier": tier, "seed": seed, "folder": folder})
    return {"out": os.path.abspath(out), "binary": os.path.abspath(binary), "levels": [first, last],
            "seeds": list(seeds), "tiers": tiers, "variants": variants, "timeout": timeout,
            "base_save": base_save, "tasks": tasks}


def fresh_save(binary, scratch):
    """The record a new player starts with, as the game itself writes it."""
    data = os.path.join(scratch, "fresh-save")
    subprocess.run([binary, "--headless", "--no-render", "--frames", "1", "--data-dir", data],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    with open(os.path.join(data, SAVE_PATH), encoding="utf-8") as f:
        return json.loads(f.readline(), object_pairs_hook=dict)


def prepared_save(base, variant, tier, first_level):
    record = dict(base)
    record.update(VARIANTS[variant])
    hp, attack = reduce.parse_tier(tier)
    record["playerHpLevel"], record["playerAttackLevel"] = hp, attack
    record["level"] = first_level
    # The game's own one-line form: members in the record's order, UTF-8.
    return json.dumps(record, ensure_ascii=False, separators=(",", ":")) + "\n"


def task_done(plan, task):
    status = read_status(plan, task)
    return status is not None and status.get("result") in ("ok", "failed", "timeout")


def read_status(plan, task):
    try:
        with open(os.path.join(plan["out"], task["folder"], STATUS), encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def run_task(plan, task):
    """Runs one task in its folder and writes its status last, so a folder
    with a status is complete. Returns the status."""
    folder = os.path.join(plan["out"], task["folder"])
    data = os.path.join(folder, "data")
    os.makedirs(os.path.dirname(os.path.join(data, SAVE_PATH)), exist_ok=True)
    with open(os.path.join(data, SAVE_PATH), "w", encoding="utf-8") as f:
        f.write(prepared_save(plan["base_save"], task["variant"], task["tier"], plan["levels"][0]))
    first, last = plan["levels"]
    command = [plan["binary"], "--headless", "--no-render", "--autoplay", "--levels", f"{first}-{last}",
               "--seed", str(task["seed"]), "--data-dir", data, "--trace", os.path.join(folder, "trace.jsonl")]
    started = time.monotonic()
    status = {"command": command[1:]}
    with open(os.path.join(folder, "report.txt"), "w", encoding="utf-8") as out, \
            open(os.path.join(folder, "stderr.txt"), "w", encoding="utf-8") as err:
        try:
            code = subprocess.run(command, stdout=out, stderr=err, timeout=plan["timeout"]).returncode
            status.update(result="ok" if code == 0 else "failed", exit=code)
        except subprocess.TimeoutExpired:
            status.update(result="timeout", exit=None)
    status["seconds"] = round(time.monotonic() - started, 3)
    temporary = os.path.join(folder, STATUS + ".tmp")
    with open(temporary, "w", encoding="utf-8") as f:
        json.dump(status, f)
        f.flush()
        os.fsync(f.fileno())
    os.replace(temporary, os.path.join(folder, STATUS))
    return status
