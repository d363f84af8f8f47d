"""Turns one run's trace (one JSON object a line, as `--trace` writes it) into
per-level facts, and many runs' facts into per-level tables.

A level *attempt* runs from its `level_start` to its `level_cleared` or
`level_failed`; an attempt without an end (the run stopped, crashed or timed
out) is counted as unfinished, never as a clear or a fail.
"""
import json
from collections import defaultdict

PLAYER = "player"


def new_attempt(level, time, coins):
    return {"level": level, "start": time, "end": None, "result": "unfinished", "dealt": 0, "taken": 0,
            "ko_enemy_hit": 0, "ko_enemy_fall": 0, "ko_player_hit": 0, "ko_player_fall": 0,
            "coins_earned": 0, "coins_at_start": coins, "wins": []}


def reduce_trace(lines, hp_level=None, attack_level=None, last_level=None):
    """Reduces the lines of one trace; `hp_level` and `attack_level` are the
    growth levels the run started with, and attempts past `last_level` (the
    next level a run opens as it stops) are left out. Returns {"attempts": [...], "purchases": [...], "bad_lines": n}.

    `wins` of an attempt lists, per opponent knocked out, the player's skill
    that took it out: the skill of the player's last hit on it (a fall after a
    hit counts for that skill), or "" when the player never hit it.
    """
    attempts, purchases = [], []
    current = None
    coins = 0
    player_skill = ""
    last_skill_on = {}
    bad = 0
    for line in lines:
        line = line.strip()
        if not line:
            continue
        try:
            event = json.loads(line)
            kind = event["event"]
        except (ValueError, KeyError, TypeError):
            bad += 1
            continue
        time = float(event.get("time", 0.0))
        if kind == "level_start":
            if current is not None:
                attempts.append(current)  # started again without an end: unfinished
            current = new_attempt(int(event.get("level", 0)), time, coins)
            current["hp_level"], current["attack_level"] = hp_level, attack_level
            player_skill = ""
            last_skill_on = {}
        elif kind == "coins":
            coins = int(event.get("total", coins))
            if current is not None:
                current["coins_earned"] += int(event.get("added", 0))
        elif kind == "growth":
            coins = int(event.get("total", coins))
            level = int(event.get("level", 0))
            if event.get("stat") == "hp":
                hp_level = level
            else:
                attack_level = level
            after = current["level"] if current else (attempts[-1]["level"] if attempts else 0)
            purchases.append({"after_level": after, "stat": event.get("stat", ""), "level": level,
                              # bought with coins ("price", or "coins" from the growth panel); 0 for an ad
                              "price": int(event.get("price", event.get("coins", 0))),
                              "coins_left": coins})
        elif current is None:
            continue
        elif kind == "skill_start" and event.get("fighter") == PLAYER:
            player_skill = event.get("key", "")
        elif kind == "hit":
            if event.get("attacker") == PLAYER:
                current["dealt"] += 1
                last_skill_on[event.get("victim", "")] = player_skill
            elif event.get("victim") == PLAYER:
                current["taken"] += 1
        elif kind == "knock_out":
            cause = "fall" if event.get("cause") == "fall" else "hit"
            who = "player" if event.get("fighter") == PLAYER else "enemy"
            current[f"ko_{who}_{cause}"] += 1
            if who == "enemy":
                current["wins"].append(last_skill_on.get(event.get("fighter", ""), ""))
        elif kind in ("level_cleared", "level_failed"):
            current["end"] = time
            current["result"] = "cleared" if kind == "level_cleared" else "failed"
            attempts.append(current)
            current = None
    if current is not None:
        attempts.append(current)
    if last_level is not None:
        attempts = [a for a in attempts if a["level"] <= last_level]
    return {"attempts": attempts, "purchases": purchases, "bad_lines": bad}


def read_trace(path, **start):
    with open(path, encoding="utf-8") as f:
        return reduce_trace(f, **start)


LEVEL_COLUMNS = ["variant", "tier", "level", "runs", "attempts", "clears", "fails", "unfinished",
                 "clear_rate", "attempts_to_clear", "first_try_clears", "time_per_attempt", "time_to_clear",
                 "hits_dealt", "hits_taken", "ko_enemy_hit", "ko_enemy_fall", "ko_player_hit",
                 "ko_player_fall", "coins_earned", "coins_at_start", "coins_spent_after", "hp_level",
                 "attack_level"]


def mean(values):
    values = [v for v in values if v is not None]
    return sum(values) / len(values) if values else None


def level_rows(runs):
    """Per-level table rows from reduced runs.

    `runs` is a list of (variant, tier, reduced) tuples. Averages are per run
    that reached the level (attempts, coins) or per attempt (time, hits)."""
    groups = defaultdict(lambda: defaultdict(list))  # (variant, tier) -> level -> [(run index, attempt)]
    spent = defaultdict(lambda: defaultdict(list))
    for index, (variant, tier, reduced) in enumerate(runs):
        for attempt in reduced["attempts"]:
            groups[(variant, tier)][attempt["level"]].append((index, attempt))
        per_level = defaultdict(int)
        for purchase in reduced["purchases"]:
            per_level[purchase["after_level"]] += purchase["price"]
        for level in {a["level"] for a in reduced["attempts"]}:
            spent[(variant, tier)][level].append(per_level.get(level, 0))
    rows = []
    for (variant, tier) in sorted(groups, key=lambda k: (k[0], tier_sort_key(k[1]))):
        for level in sorted(groups[(variant, tier)]):
            entries = groups[(variant, tier)][level]
            attempts = [a for _, a in entries]
            by_run = defaultdict(list)
            for index, attempt in entries:
                by_run[index].append(attempt)
            clears = sum(a["result"] == "cleared" for a in attempts)
            fails = sum(a["result"] == "failed" for a in attempts)
            ended = [a for a in attempts if a["end"] is not None]
            cleared_runs = [run for run in by_run.values() if any(a["result"] == "cleared" for a in run)]
            rows.append({
                "variant": variant, "tier": tier, "level": level, "runs": len(by_run), "attempts": len(attempts),
                "clears": clears, "fails": fails, "unfinished": len(attempts) - clears - fails,
                "clear_rate": clears / len(attempts),
                "attempts_to_clear": mean([len(run) for run in cleared_runs]),
                "first_try_clears": sum(run[0]["result"] == "cleared" for run in by_run.values()) / len(by_run),
                "time_per_attempt": mean([a["end"] - a["start"] for a in ended]),
                "time_to_clear": mean([sum(a["end"] - a["start"] for a in run if a["end"] is not None)
                                       for run in cleared_runs]),
                "hits_dealt": mean([a["dealt"] for a in attempts]),
                "hits_taken": mean([a["taken"] for a in attempts]),
                "ko_enemy_hit": sum(a["ko_enemy_hit"] for a in attempts),
                "ko_enemy_fall": sum(a["ko_enemy_fall"] for a in attempts),
                "ko_player_hit": sum(a["ko_player_hit"] for a in attempts),
                "ko_player_fall": sum(a["ko_player_fall"] for a in attempts),
                "coins_earned": mean([sum(a["coins_earned"] for a in run) for run in by_run.values()]),
                "coins_at_start": mean([run[0]["coins_at_start"] for run in by_run.values()]),
                "coins_spent_after": mean(spent[(variant, tier)][level]),
                "hp_level": mean([run[0]["hp_level"] for run in by_run.values()]),
                "attack_level": mean([run[0]["attack_level"] for run in by_run.values()]),
            })
    return rows


def skill_rows(runs):
    """Which player skills took opponents out, per variant and tier."""
    wins = defaultdict(lambda: defaultdict(int))
    for variant, tier, reduced in runs:
        for attempt in reduced["attempts"]:
            for skill in attempt["wins"]:
                wins[(variant, tier)][skill or "(no hit)"] += 1
    rows = []
    for key in sorted(wins, key=lambda k: (k[0], tier_sort_key(k[1]))):
        total = sum(wins[key].values())
        for skill, count in sorted(wins[key].items(), key=lambda kv: (-kv[1], kv[0])):
            rows.append({"variant": key[0], "tier": key[1], "skill": skill, "knock_outs": count,
                         "share": count / total})
    return rows


def tier_sort_key(tier):
    hp, attack = parse_tier(tier)
    return (hp + attack, hp, attack)


def parse_tier(text):
    """A growth tier: "3" (hit points and attack at level 3), "h3" (hit points
    at 3, attack at 1), "a3", or "h3a2". Raises ValueError otherwise."""
    text = str(text).strip()
    if text.isdigit():
        level = int(text)
        hp = attack = level
    else:
        hp = attack = 1
        rest = text
        seen = False
        while rest:
            if rest[0] not in "ha":
                raise ValueError(f"bad growth tier {text!r}: use N, hN, aN or hNaM")
            stat, rest = rest[0], rest[1:]
            digits = ""
            while rest and rest[0].isdigit():
                digits, rest = digits + rest[0], rest[1:]
            if not digits:
                raise ValueError(f"bad growth tier {text!r}: a level must follow {stat!r}")
            if stat == "h":
                hp = int(digits)
            else:
                attack = int(digits)
            seen = True
        if not seen:
            raise ValueError(f"bad growth tier {text!r}")
    if not (1 <= hp <= 1000 and 1 <= attack <= 1000):
        raise ValueError(f"bad growth tier {text!r}: levels run from 1 to 1000")
    return hp, attack


def format_value(value):
    if value is None:
        return ""
    if isinstance(value, float):
        return f"{value:.4f}"
    return str(value)


def write_csv(path, columns, rows):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(",".join(columns) + "\n")
        for row in rows:
            f.write(",".join(csv_field(format_value(row[c])) for c in columns) + "\n")


def csv_field(text):
    if any(c in text for c in ',"\n'):
        return '"' + text.replace('"', '""') + '"'
    return text
