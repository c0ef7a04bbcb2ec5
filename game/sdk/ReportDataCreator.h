#pragma once
// Builds the analytics document the host uploads: {"eventName":<name>,"data":{<field>:<value>}}
// as compact JSON with its members in that order. A blank field name gives "data":{}.
// The two objects are kept and cleared per call, one creator per adapter.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

class ReportDataCreator {
public:
    std::string CreateReportJson(const std::string& eventName, const std::string& fieldName, const std::string& value);
    std::string CreateReportJson(const std::string& eventName, const std::string& fieldName, int value);
    // The float is widened to double before it is written (0.1f reads 0.10000000149011612).
    std::string CreateReportJson(const std::string& eventName, const std::string& fieldName, float value);

    nlohmann::ordered_json Result = nlohmann::ordered_json::object();
    nlohmann::ordered_json Data = nlohmann::ordered_json::object();

private:
    template <class V>
    std::string Create(const std::string& eventName, const std::string& fieldName, V&& value);
};

// Empty, or nothing but white space (ASCII and the Unicode spaces, e.g. the ideographic one).
bool IsBlankText(std::string_view text);

}  // namespace game
