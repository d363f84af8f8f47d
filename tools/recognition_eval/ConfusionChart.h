#pragma once
// A confusion matrix drawn as a PNG: one square per (drawn, recognised) pair,
// green on the diagonal, red off it, brighter for a larger share, with the
// share in percent written in the square.
#include <string>
#include <vector>

/// Rows: the skill drawn; columns: the skill recognised; counts.
struct ConfusionMatrix {
  std::string title;
  std::vector<std::string> labels;  // short ASCII labels, one per skill
  std::vector<std::vector<int>> counts;
};

/// Writes the matrices side by side into one PNG; false when writing fails.
bool WriteConfusionChart(const std::string& path, const std::vector<ConfusionMatrix>& matrices);
