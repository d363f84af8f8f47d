#pragma once
// The level catalogue and the level object: loads the catalogue once per boot
// and creates the level object of the user's level from its template,
// replacing the previous one.
#include <string>

#include "records/Data.h"
#include "engine/core/scene.h"
#include "progression/level_list.h"

namespace drawfight {

class LevelManager : public host::Component {
 public:
  /// Once per boot: drops leftover level objects, loads "LevelLists/" +
  /// the user's list name.
  void Initialize(Data& data);
  /// Destroys the previous level object, makes a fresh LevelData and
  /// instantiates the template of `data.user.level` as `data.level.root`;
  /// the template's parse is released once the level object exists.
  /// A missing template is logged and leaves `root` empty.
  void StartLevel(Data& data);
  /// "Levels/" + the template name of a 1-based user level (level 1 and
  /// below play the first); empty when the catalogue is empty or the
  /// template does not exist.
  std::string GetLevelTemplate(int levelIndex) const;
  /// Name of the template of that level ("Level_01"); empty like above.
  std::string TemplateName(int levelIndex) const;

  int MaxLevel() const { return _maxLevel; }

 private:
  bool _loadTemplate = false;
  bool _instantiate = false;
  progression::LevelList _levelList;
  int _maxLevel = 0;
};

}  // namespace drawfight
