/*
 * Notes what writes change in the wrapped store. Each setter calls Note before it forwards the
 * write, while the old value can still be read. TakeChanges reads every noted key again, compares
 * the two texts and empties the list for the next round.
 */
#include "app/store_recorder.hpp"

#include <cstdio>

namespace app {

namespace {

std::string FloatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace

std::string StoreRecorder::Read(const std::string& key, Kind kind) const {
  if (!inner_->HasKey(key)) return kAbsent;
  switch (kind) {
    case Kind::Int: return std::to_string(inner_->GetInt(key, 0));
    case Kind::Float: return FloatText(inner_->GetFloat(key, 0.0f));
    case Kind::Text: return inner_->GetString(key, "");
  }
  return kAbsent;
}

void StoreRecorder::Note(std::string_view key, Kind kind) {
  for (Written& each : written_)
    if (each.key == key) {
      // A repeated write keeps the first old value and updates only the kind used for the later
      // read.
      each.kind = kind;
      return;
    }
  const std::string name(key);
  written_.push_back({name, kind, Read(name, kind)});
}

void StoreRecorder::SetInt(std::string_view key, int value) {
  Note(key, Kind::Int);
  inner_->SetInt(key, value);
}

void StoreRecorder::SetFloat(std::string_view key, float value) {
  Note(key, Kind::Float);
  inner_->SetFloat(key, value);
}

void StoreRecorder::SetString(std::string_view key, std::string_view value) {
  Note(key, Kind::Text);
  inner_->SetString(key, value);
}

void StoreRecorder::DeleteKey(std::string_view key) {
  Note(key, Kind::Text);
  inner_->DeleteKey(key);
}

std::vector<StoreRecorder::Change> StoreRecorder::TakeChanges() {
  std::vector<Change> changes;
  for (const Written& each : written_) {
    std::string after = Read(each.key, each.kind);
    // A key written 3, 5, 3 ends on its old text and is left out.
    if (after != each.before) changes.push_back({each.key, each.before, std::move(after)});
  }
  written_.clear();
  return changes;
}

}  // namespace app
