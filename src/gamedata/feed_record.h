#pragma once
// A record as a feed delivered it: the kept fields of one JSON element, in delivery order, with
// read accessors for texts. A JSON null is "nothing". Accessors hand out views into the record.

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

// The text of an object's member; nothing when it is missing, null or not a text, or when the
// value is not an object at all.
inline std::optional<std::string_view> textField(const nlohmann::ordered_json& object, std::string_view key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return std::string_view(it->get_ref<const std::string&>());
}

class FeedRecord {
public:
    FeedRecord() = default;
    explicit FeedRecord(nlohmann::ordered_json fields) : m_fields(std::move(fields)) {}

    // The field's text; nothing when the field is missing, null or not a text.
    std::optional<std::string_view> text(std::string_view key) const { return textField(m_fields, key); }

    // The field's text, or "" when it holds nothing (or something other than a text).
    std::string_view textOr(std::string_view key) const { return text(key).value_or(std::string_view()); }

    // Whether the record keeps a field of that name (a null field is kept, as nothing).
    bool has(std::string_view key) const { return m_fields.is_object() && m_fields.contains(key); }

    // Every kept field as delivered, for the feed code and for tests; views use the accessors.
    const nlohmann::ordered_json& fields() const { return m_fields; }

private:
    nlohmann::ordered_json m_fields = nlohmann::ordered_json::object();
};
