"""The balance sweep: the built-in player over seeds, levels, growth tiers and
balance variants, reduced into per-level tables and a report."""
