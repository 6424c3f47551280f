#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "engine/core/log.hpp"
#include "engine/data/base64.hpp"
#include "engine/data/binary_format.hpp"
#include "engine/data/xml.hpp"

namespace game {

// Declares a type serializable. Specialise it with the type's stored name and its four field
// writers and readers (a reader returns false on data it cannot use):
//   static constexpr std::string_view kTypeName = "Record";
//   static void Write(engine::BinaryWriter&, const T&);
//   static bool Read(engine::BinaryReader&, T&);
//   static void WriteXml(pugi::xml_node root, const T&);
//   static bool ReadXml(pugi::xml_node root, T&);
// A type without a specialisation is not serializable.
template <typename T>
struct Serializable;

template <typename T>
concept DeclaredSerializable = requires { Serializable<T>::kTypeName; };

// Turns objects into text and back: padded Base64 of the binary object format, or XML whose
// root element carries the type's name. Every failure (bad Base64 or XML, another type, a type
// that is not declared serializable) is logged at information level and gives none.
class Serializer {
 public:
  static constexpr std::string_view kNotSerializable = "A serializable Type is required";

  template <typename T>
  static std::optional<std::string> Serialize(const T* values) {
    if constexpr (!DeclaredSerializable<T>) {
      return Fail(kNotSerializable);
    } else {
      engine::BinaryWriter writer;
      writer.WriteHeader(Serializable<T>::kTypeName, values != nullptr);
      if (values) Serializable<T>::Write(writer, *values);
      return engine::Base64::Encode(writer.Bytes());
    }
  }
  template <typename T>
  static std::optional<std::string> Serialize(const T& values) {
    return Serialize(&values);
  }

  // None for a stored null object, without a log line.
  template <typename T>
  static std::optional<T> Deserialize(std::string_view input) {
    if constexpr (!DeclaredSerializable<T>) {
      return Fail(kNotSerializable);
    } else {
      const auto bytes = engine::Base64::Decode(input);
      if (!bytes) return Fail("The input is not a valid Base64 text");
      engine::BinaryReader reader(*bytes);
      const std::optional<bool> present = reader.ReadHeader(Serializable<T>::kTypeName);
      if (!present) return Fail(reader.Error());
      if (!*present) {
        if (!reader.AtEnd()) return Fail("Unexpected data after a null object");
        return std::nullopt;
      }
      T value{};
      if (!Serializable<T>::Read(reader, value) || !reader.AtEnd())
        return Fail(reader.Error().empty() ? "The data does not hold a valid " + std::string(Serializable<T>::kTypeName)
                                           : reader.Error());
      return value;
    }
  }

  template <typename T>
  static std::optional<std::string> SerializeXML(const T& values) {
    if constexpr (!DeclaredSerializable<T>) {
      return Fail(kNotSerializable);
    } else {
      pugi::xml_document document;
      pugi::xml_node declaration = document.append_child(pugi::node_declaration);
      declaration.append_attribute("version") = "1.0";
      declaration.append_attribute("encoding") = "utf-8";
      const std::string name(Serializable<T>::kTypeName);
      Serializable<T>::WriteXml(document.append_child(name.c_str()), values);
      return engine::Xml::Save(document);
    }
  }

  template <typename T>
  static std::optional<T> DeserializeXML(std::string_view input) {
    if constexpr (!DeclaredSerializable<T>) {
      return Fail(kNotSerializable);
    } else {
      pugi::xml_document document;
      if (auto error = engine::Xml::Load(document, input)) return Fail(*error);
      const pugi::xml_node root = document.document_element();
      if (Serializable<T>::kTypeName != root.name())
        return Fail("The XML holds <" + std::string(root.name()) + ">, not a " + std::string(Serializable<T>::kTypeName));
      T value{};
      if (!Serializable<T>::ReadXml(root, value))
        return Fail("The XML does not hold a valid " + std::string(Serializable<T>::kTypeName));
      return value;
    }
  }

 private:
  static std::nullopt_t Fail(std::string_view error) {
    engine::Debug::Log(error);
    return std::nullopt;
  }
};

}  // namespace game
