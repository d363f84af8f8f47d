"""The balance reducer on small hand-written traces."""
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools"))
from balancelib import plan, reduce  # noqa: E402


def trace(*events):
    return [json.dumps(e, ensure_ascii=False) for e in events]


def start(level, time=0.0):
    return {"event": "level_start", "time": time, "level": level}


def end(kind, level, time):
    return {"event": kind, "time": time, "level": level}


def hit(attacker, victim, time=1.0):
    return {"event": "hit", "time": time, "attacker": attacker, "victim": victim}


def skill(key, fighter="player"):
    return {"event": "skill_start", "time": 0.5, "fighter": fighter, "key": key}


def knock_out(fighter, cause="hit"):
    return {"event": "knock_out", "time": 2.0, "fighter": fighter, "cause": cause}


class ReduceTraceTest(unittest.TestCase):
    CASES = [
        ("clear", trace(start(1), skill("走る"), hit("player", "Enemy_1"), {"event": "coins", "added": 100, "total": 100},
                        knock_out("Enemy_1"), end("level_cleared", 1, 10.0)),
         [{"level": 1, "result": "cleared", "dealt": 1, "ko_enemy_hit": 1, "coins_earned": 100, "wins": ["走る"]}]),
        ("fail by hits", trace(start(3), hit("Enemy_1", "player"), hit("Enemy_1", "player"), knock_out("player"),
                               end("level_failed", 3, 8.0)),
         [{"level": 3, "result": "failed", "taken": 2, "ko_player_hit": 1}]),
        ("retry after a fall", trace(start(2), knock_out("player", "fall"), end("level_failed", 2, 4.0), start(2, 5.0),
                                     end("level_cleared", 2, 9.0)),
         [{"level": 2, "result": "failed", "ko_player_fall": 1}, {"level": 2, "result": "cleared", "start": 5.0}]),
        ("an opponent thrown off after a hit counts for the hitting skill",
         trace(start(1), skill("ためパンチ"), hit("player", "Enemy_1"), skill("走る"), knock_out("Enemy_1", "fall"),
               end("level_cleared", 1, 3.0)),
         [{"ko_enemy_fall": 1, "wins": ["ためパンチ"]}]),
        ("a run that stopped mid-level", trace(start(4), hit("player", "Enemy_1")),
         [{"level": 4, "result": "unfinished", "end": None}]),
        ("broken lines are skipped", ["{not json", '{"no":"event"}'] + trace(start(1), end("level_cleared", 1, 1.0)),
         [{"result": "cleared"}]),
    ]

    def test_attempts(self):
        for name, lines, expected in self.CASES:
            with self.subTest(name):
                attempts = reduce.reduce_trace(lines)["attempts"]
                self.assertEqual(len(attempts), len(expected))
                for attempt, fields in zip(attempts, expected):
                    for key, value in fields.items():
                        self.assertEqual(attempt[key], value, key)

    def test_growth_purchase_between_levels(self):
        lines = trace(start(1), {"event": "coins", "added": 3000, "total": 3000}, end("level_cleared", 1, 5.0),
                      {"event": "growth", "stat": "hp", "level": 2, "price": 2500, "total": 500}, start(2, 6.0))
        reduced = reduce.reduce_trace(lines, hp_level=1, attack_level=1)
        self.assertEqual(reduced["purchases"], [{"after_level": 1, "stat": "hp", "level": 2, "price": 2500,
                                                 "coins_left": 500}])
        second = reduced["attempts"][1]
        self.assertEqual((second["hp_level"], second["attack_level"], second["coins_at_start"]), (2, 1, 500))
        rows = reduce.level_rows([("Default", "1", reduced)])
        self.assertEqual([r["coins_spent_after"] for r in rows], [2500, 0])

    def test_levels_past_the_range_are_left_out(self):
        lines = trace(start(1), end("level_cleared", 1, 5.0), start(2, 6.0))
        self.assertEqual([a["level"] for a in reduce.reduce_trace(lines, last_level=1)["attempts"]], [1])

    def test_level_rows_average_per_run(self):
        run_a = reduce.reduce_trace(trace(start(1), end("level_failed", 1, 4.0), start(1, 5.0),
                                          end("level_cleared", 1, 9.0)))
        run_b = reduce.reduce_trace(trace(start(1), end("level_cleared", 1, 2.0)))
        row = reduce.level_rows([("Default", "1", run_a), ("Default", "1", run_b)])[0]
        self.assertEqual((row["runs"], row["attempts"], row["clears"]), (2, 3, 2))
        self.assertAlmostEqual(row["clear_rate"], 2 / 3)
        self.assertEqual(row["attempts_to_clear"], 1.5)
        self.assertEqual(row["first_try_clears"], 0.5)
        self.assertEqual(row["time_to_clear"], (8.0 + 2.0) / 2)


class ParseTest(unittest.TestCase):
    def test_tiers(self):
        good = {"3": (3, 3), "h3": (3, 1), "a2": (1, 2), "h3a2": (3, 2), "a2h4": (4, 2)}
        for text, levels in good.items():
            with self.subTest(text):
                self.assertEqual(reduce.parse_tier(text), levels)
        for text in ["", "x3", "h", "h3b", "0", "h1001", "-1"]:
            with self.subTest(text), self.assertRaises(ValueError):
                reduce.parse_tier(text)
        self.assertEqual(plan.parse_tiers("3"), ["1", "2", "3"])
        self.assertEqual(plan.parse_tiers("1,h2,a2"), ["1", "h2", "a2"])

    def test_levels_and_variants(self):
        self.assertEqual(plan.parse_levels("5"), (1, 5))
        self.assertEqual(plan.parse_levels("3-7"), (3, 7))
        for text in ["7-3", "a-b", "0-2", "1-2-3"]:
            with self.subTest(text), self.assertRaises(ValueError):
                plan.parse_levels(text)
        with self.assertRaises(ValueError):
            plan.parse_variants("Default,Nonsense")

    def test_prepared_save_keeps_the_record_form(self):
        base = {"levelListName": "Default", "level": 1, "masterDataName": "Default", "playerHpLevel": 1,
                "playerAttackLevel": 1, "modelName": "Player_Garro"}
        text = plan.prepared_save(base, "ToralMaster", "h3a2", 4)
        self.assertEqual(text, '{"levelListName":"Default","level":4,"masterDataName":"ToralMaster",'
                               '"playerHpLevel":3,"playerAttackLevel":2,"modelName":"Player_Garro"}\n')


if __name__ == "__main__":
    unittest.main()
