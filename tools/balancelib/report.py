"""The sweep's report: levels.csv and skills.csv, PNG plots and one HTML page
that says what was run, so two reports can be compared."""
import html
import os

from . import reduce

try:
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:  # the tables still come out; the page says the plots are missing
    plt = None


def series(rows, column):
    """{(variant, tier): ([levels], [values])} for one column."""
    out = {}
    for row in rows:
        if row[column] is None:
            continue
        levels, values = out.setdefault((row["variant"], row["tier"]), ([], []))
        levels.append(row["level"])
        values.append(row[column])
    return out


def line_plot(path, rows, column, title, ylabel):
    figure, axes = plt.subplots(figsize=(9, 4.5), dpi=100)
    for (variant, tier), (levels, values) in sorted(series(rows, column).items(),
                                                    key=lambda kv: (kv[0][0], reduce.tier_sort_key(kv[0][1]))):
        axes.plot(levels, values, marker="o", markersize=3, label=f"{variant} tier {tier}")
    axes.set_title(title)
    axes.set_xlabel("level")
    axes.set_ylabel(ylabel)
    axes.grid(alpha=0.3)
    axes.legend(fontsize=8)
    figure.tight_layout()
    figure.savefig(path)
    plt.close(figure)


def heat_map(path, rows, variant):
    tiers = sorted({r["tier"] for r in rows if r["variant"] == variant}, key=reduce.tier_sort_key)
    levels = sorted({r["level"] for r in rows if r["variant"] == variant})
    grid = [[float("nan")] * len(levels) for _ in tiers]
    for r in rows:
        if r["variant"] == variant:
            grid[tiers.index(r["tier"])][levels.index(r["level"])] = r["clear_rate"]
    figure, axes = plt.subplots(figsize=(9, 1.2 + 0.45 * len(tiers)), dpi=100)
    image = axes.imshow(grid, aspect="auto", cmap="RdYlGn", vmin=0.0, vmax=1.0)
    axes.set_xticks(range(len(levels)), [str(l) for l in levels], fontsize=7)
    axes.set_yticks(range(len(tiers)), [f"tier {t}" for t in tiers])
    axes.set_xlabel("level")
    axes.set_title(f"clear rate per attempt, {variant}")
    figure.colorbar(image, ax=axes)
    figure.tight_layout()
    figure.savefig(path)
    plt.close(figure)


def knock_outs(path, rows):
    levels = sorted({r["level"] for r in rows})
    kinds = [("ko_enemy_hit", "opponent by hits"), ("ko_enemy_fall", "opponent by a fall"),
             ("ko_player_hit", "player by hits"), ("ko_player_fall", "player by a fall")]
    figure, axes = plt.subplots(figsize=(9, 4.5), dpi=100)
    bottom = [0] * len(levels)
    for column, label in kinds:
        values = [sum(r[column] for r in rows if r["level"] == l) for l in levels]
        axes.bar(levels, values, bottom=bottom, label=label)
        bottom = [b + v for b, v in zip(bottom, values)]
    axes.set_title("knock-outs by cause (all variants and tiers)")
    axes.set_xlabel("level")
    axes.set_ylabel("knock-outs")
    axes.legend(fontsize=8)
    figure.tight_layout()
    figure.savefig(path)
    plt.close(figure)


def skill_share(path, skills):
    totals = {}
    for row in skills:
        totals[row["skill"]] = totals.get(row["skill"], 0) + row["knock_outs"]
    names = sorted(totals, key=lambda s: -totals[s])
    whole = sum(totals.values()) or 1
    figure, axes = plt.subplots(figsize=(9, 4.5), dpi=100)
    axes.barh(range(len(names)), [totals[n] / whole for n in names])
    axes.set_yticks(range(len(names)), names, fontfamily=cjk_font())
    axes.invert_yaxis()
    axes.set_xlabel("share of opponents knocked out")
    axes.set_title("which skills win fights")
    figure.tight_layout()
    figure.savefig(path)
    plt.close(figure)


def cjk_font():
    """A font family with the skill names' glyphs, when one is installed."""
    from matplotlib import font_manager
    for name in ("WenQuanYi Micro Hei", "Noto Sans CJK JP", "Droid Sans Fallback"):
        if any(f.name == name for f in font_manager.fontManager.ttflist):
            return name
    return "sans-serif"


def coins_plot(path, rows, purchases):
    figure, axes = plt.subplots(figsize=(9, 4.5), dpi=100)
    for (variant, tier), (levels, values) in sorted(series(rows, "coins_at_start").items(),
                                                    key=lambda kv: (kv[0][0], reduce.tier_sort_key(kv[0][1]))):
        axes.plot(levels, values, label=f"coins at start, {variant} tier {tier}")
    if purchases:
        axes.scatter([p["after_level"] for p in purchases], [p["price"] for p in purchases], s=10, color="black",
                     label="price paid for a growth level")
    axes.set_xlabel("level")
    axes.set_ylabel("coins")
    axes.set_title("coins a player holds against the growth prices")
    axes.legend(fontsize=8)
    axes.grid(alpha=0.3)
    figure.tight_layout()
    figure.savefig(path)
    plt.close(figure)


def findings(rows):
    """Headline sentences a designer reads first."""
    out = []
    if not rows:
        return ["No level was played."]
    lowest = {}
    for r in rows:
        key = r["variant"]
        if key not in lowest or reduce.tier_sort_key(r["tier"]) < reduce.tier_sort_key(lowest[key]):
            lowest[key] = r["tier"]
    for variant, tier in sorted(lowest.items()):
        walls = sorted((r for r in rows if r["variant"] == variant and r["tier"] == tier),
                       key=lambda r: (r["clear_rate"], -r["level"]))[:5]
        text = ", ".join(f"level {r['level']} ({r['clear_rate']:.0%} of attempts clear)" for r in walls)
        out.append(f"Hardest levels for {variant} at tier {tier}: {text}.")
    for variant in sorted(lowest):
        by_tier = {}
        for r in rows:
            if r["variant"] == variant:
                by_tier.setdefault(r["tier"], []).append(r)
        tiers = sorted(by_tier, key=reduce.tier_sort_key)
        for a, b in zip(tiers, tiers[1:]):
            common = sorted({r["level"] for r in by_tier[a]} & {r["level"] for r in by_tier[b]})
            fa = [r["attempts"] / r["runs"] for r in by_tier[a] if r["level"] in common]
            fb = [r["attempts"] / r["runs"] for r in by_tier[b] if r["level"] in common]
            if common:
                out.append(f"{variant}: tier {a} → {b} takes {sum(fa):.1f} → {sum(fb):.1f} attempts per player "
                           f"over levels {common[0]}–{common[-1]}.")
    return out


def table_html(columns, rows, limit=None):
    head = "".join(f"<th>{html.escape(c)}</th>" for c in columns)
    body = []
    for row in rows[:limit]:
        body.append("<tr>" + "".join(f"<td>{html.escape(reduce.format_value(row[c]))}</td>" for c in columns) + "</tr>")
    return f"<table><tr>{head}</tr>{''.join(body)}</table>"


def write(out, plan, rows, skills, purchases, problems, about):
    reduce.write_csv(os.path.join(out, "levels.csv"), reduce.LEVEL_COLUMNS, rows)
    reduce.write_csv(os.path.join(out, "skills.csv"), ["variant", "tier", "skill", "knock_outs", "share"], skills)
    plots = []
    if plt is not None and rows:
        line_plot(os.path.join(out, "clear_rate.png"), rows, "clear_rate", "clear rate per attempt", "clears / attempts")
        line_plot(os.path.join(out, "attempts.png"), rows, "attempts_to_clear", "attempts to clear a level", "attempts")
        plots += ["clear_rate.png", "attempts.png"]
        for variant in plan["variants"]:
            name = f"heatmap_{variant}.png"
            heat_map(os.path.join(out, name), rows, variant)
            plots.append(name)
        knock_outs(os.path.join(out, "knock_outs.png"), rows)
        coins_plot(os.path.join(out, "coins.png"), rows, purchases)
        plots += ["knock_outs.png", "coins.png"]
        if skills:
            skill_share(os.path.join(out, "skills.png"), skills)
            plots.append("skills.png")
    page = ["<!doctype html><meta charset='utf-8'><title>drawfight balance report</title>",
            "<style>body{font-family:sans-serif;max-width:1100px;margin:2em auto}table{border-collapse:collapse;"
            "font-size:12px}td,th{border:1px solid #ccc;padding:2px 5px;text-align:right}img{max-width:100%}</style>",
            "<h1>Balance report</h1><h2>What was run</h2><ul>"]
    for key, value in about:
        page.append(f"<li><b>{html.escape(key)}</b>: {html.escape(str(value))}</li>")
    page.append("</ul><h2>Findings</h2><ul>")
    page += [f"<li>{html.escape(line)}</li>" for line in findings(rows)]
    page.append("</ul>")
    if problems:
        page.append("<h2>Runs that did not finish cleanly</h2><ul>")
        page += [f"<li>{html.escape(p)}</li>" for p in problems]
        page.append("</ul>")
    if plt is None:
        page.append("<p>The plots are missing: matplotlib is not installed (python3-matplotlib).</p>")
    for name in plots:
        page.append(f"<h3>{html.escape(name[:-4].replace('_', ' '))}</h3><img src='{html.escape(name)}'>")
    page.append("<h2>Per level</h2><p>Also as <a href='levels.csv'>levels.csv</a>; skills in "
                "<a href='skills.csv'>skills.csv</a>.</p>")
    page.append(table_html(reduce.LEVEL_COLUMNS, rows))
    with open(os.path.join(out, "report.html"), "w", encoding="utf-8") as f:
        f.write("\n".join(page) + "\n")
