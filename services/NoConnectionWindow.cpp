/*
 * Decides when the offline notice opens and eases it in and out. ManualUpdate counts online and
 * offline frames and moves the openness toward a goal; TryShow weighs those counts and sets the
 * goal to 1, and the next reachable frame sets it back to 0. The version reader is separate and
 * keeps no state.
 */
#include "services/NoConnectionWindow.h"

#include <algorithm>
#include <limits>

#include "platform/format.h"
#include "platform/log.h"

namespace corvel {

void NoConnectionWindow::Init(int torrelancePercent) {
  _animCurrent = 0;
  _torrelance = torrelancePercent;
}

void NoConnectionWindow::ManualUpdate(float deltaTime, bool reachable) {
  // Each frame covers deltaTime * 16 of the remaining gap, about 27% at 1/60 s. A frame longer
  // than 1/16 s would overshoot the goal, hence the clamps below.
  _animCurrent += (_animGoal - _animCurrent) * deltaTime * 16.f;
  if (_animCurrent > 1.f) _animCurrent = 1.f;
  if (_animCurrent < 0.f) _animCurrent = 0.f;
  if (reachable) {
    _animGoal = 0;
    ++_connectedFrames;
  } else {
    ++_disconnectedFrames;
  }
}

bool NoConnectionWindow::TryShow(bool reachable, std::string_view language) {
  if (reachable) return false;
  const long long offline = 100 * _disconnectedFrames;
  // Cross-multiplied, so zero frames need no division. With a tolerance of 20 and 30 offline
  // frames in 100, 3000 passes 2000 and the window shows; exactly 20 offline frames would not.
  const long long allowed = static_cast<long long>(_torrelance) * (_connectedFrames + _disconnectedFrames);
  host::Log::Info(host::Format("CheckConnection : {0} <> {1}", offline, allowed));
  if (offline <= allowed) return false;
  _animGoal = 1;
  _text = TextFor(language);
  return true;
}

std::string NoConnectionWindow::TextFor(std::string_view language) {
  // Traditional Chinese tags are told apart so that they fall through to the English text instead
  // of the Simplified one.
  const bool traditional = language.find("Hant") != std::string_view::npos || language == "zh-TW" ||
                           language == "zh-HK" || language == "zh-MO";
  if (language.substr(0, 2) == "zh" && !traditional) return "读取数据失败\n请检查您的网络连接状态";
  if (language.substr(0, 2) == "ja") return "データを読み込めません\n接続を確認してください";
  return "Can't load data\nCheck your connection";
}

size_t NoConnectionWindow::ExtractNumber(std::optional<int>& number, std::string_view text, size_t start) {
  number.reset();
  size_t i = start;
  while (i < text.size() && !(text[i] >= '0' && text[i] <= '9')) ++i;
  // A start at or past the end consumes 0, so reading on after the text has run out is harmless.
  if (i >= text.size()) return text.size() > start ? text.size() - start : 0;
  long long value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // A number too long for an int keeps its largest value rather than wrapping.
    value = std::min<long long>(value * 10 + (text[i] - '0'), std::numeric_limits<int>::max());
    ++i;
  }
  number = static_cast<int>(value);
  // The terminator is consumed with the number, so the next read starts after it.
  if (i < text.size()) ++i;
  return i - start;
}

void NoConnectionWindow::ExtractVersionNumber(std::optional<int>& major, std::optional<int>& minor,
                                              std::optional<int>& patch, std::string_view text) {
  size_t at = 0;
  // For "build 10.0" the first read consumes 9 characters, dot included, the second takes the
  // final 0, and the third finds nothing and leaves patch empty.
  at += ExtractNumber(major, text, at);
  at += ExtractNumber(minor, text, at);
  ExtractNumber(patch, text, at);
}

}  // namespace corvel
