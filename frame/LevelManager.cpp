/*
 * Turns the user's level number into a live level object. Initialize must run first: it loads the
 * catalogue and enables instantiation, and until then StartLevel only clears the old level.
 * StartLevel then resolves the template path, instantiates it under this object and publishes it
 * as data.level.root.
 */
#include "frame/LevelManager.h"

#include "frame/Level.h"
#include "engine/core/context.h"
#include "platform/format.h"
#include "platform/log.h"
#include "util/ResourcesUtil.h"
#include "util/SceneObjectExtension.h"

namespace drawfight {

void LevelManager::Initialize(Data& data) {
  _loadTemplate = true;
  _instantiate = true;
  util::SceneObjectExtension::DestroyChildren(Object());
  host::Resources& resources = host::HostContext::Current().resources;
  _levelList = progression::LevelList::Load(
      data.user.levelListName, [&resources](std::string_view path) { return resources.LoadText(path); });
  _maxLevel = static_cast<int>(_levelList.names.size());
  if (_maxLevel == 0) host::Log::Error("[LevelManager.Initialize] the level catalogue has no levels");
}

std::string LevelManager::TemplateName(int levelIndex) const {
  const int index = _levelList.TemplateIndex(levelIndex);
  // A negative index means the catalogue has no template to offer.
  if (index < 0) return {};
  return _levelList.names[static_cast<size_t>(index)];
}

std::string LevelManager::GetLevelTemplate(int levelIndex) const {
  std::string path = _levelList.TemplatePath(levelIndex);
  // An unlisted level and a missing resource both come back as an empty path, so StartLevel needs
  // a single check.
  if (path.empty() || !util::ResourcesUtil::Exists(path)) return {};
  return path;
}

void LevelManager::StartLevel(Data& data) {
  // The old object has to go before the next line, which resets data.level and with it the root
  // reference used to find it.
  if (Level* old = data.level.root.Get()) old->Object().GetScene().Destroy(old->Object());
  data.level = LevelData();
  if (!_instantiate) return;

  const std::string path = GetLevelTemplate(data.user.level);
  if (path.empty()) {
    host::Log::Error(host::Format("[LevelManager.StartLevel] no level template for level {0}", data.user.level));
    return;
  }
  host::SceneObject* object = util::ResourcesUtil::Instantiate(path, &Object());
  // A level template is the largest resource and is read once per start:
  // keep no parse of it between levels (the shared props it uses stay cached).
  host::HostContext::Current().resources.Release(path);
  if (!object) return;  // logged by the loader
  object->SetActive(true);
  Level* level = object->GetComponent<Level>();
  if (!level) {
    host::Log::Error(host::Format("[LevelManager.StartLevel] {0} carries no Level", path));
    return;
  }
  // Set only after every check has passed, so a failed start leaves the root empty.
  data.level.root = level;
  Object().SetName("LevelManager: " + object->Name());
}

}  // namespace drawfight
