#pragma once
// Encoders of the site host's lineup scripts: each wraps a JSON value in the JavaScript that the
// data client cuts it out of again. The guide encoder is the exact inverse of the client's decoding
// (cut between markers, four entity replacements, parse, single quotes to double quotes, parse).
// Every encoder throws std::invalid_argument for content that would not survive the round trip.

#include <nlohmann/json.hpp>

#include <string>

namespace sample::wire {

// The lineup list: the object cut between "{return" and ";});/*". With `blankAfterReturn` the
// object follows "{return " (a reader must skip the blank), without it "{return" directly.
std::string listScript(const nlohmann::ordered_json& list, bool blankAfterReturn);

// The name script of one lineup: the object cut between "{return " and ";});/".
std::string nameScript(const nlohmann::ordered_json& nameObject);

// The guide script of one lineup: "var ProdDetail_66_<lineId>=" followed by a document whose
// msg.detail.sProdDetail holds the guide as single-quoted JSON with its entities, then ";".
// Texts in the guide may not hold quotes, backslashes, control characters or the entity forms.
std::string guideScript(const std::string& lineId, const nlohmann::ordered_json& guide, const std::string& title);

} // namespace sample::wire
