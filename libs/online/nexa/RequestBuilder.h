#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nexa {

class BaseServiceManager;

// A list answer whose first character is not "[" (a lone object, say) becomes "[", the answer, "]";
// an empty one stays empty.
void WrapListAnswer(std::string& answer);

// The path and parameter text of one service request. Variable pieces and values are
// percent-encoded and left out with their key when empty; numbers are left out when 0. A value
// outside its name table refuses the request: nothing is sent.
class RequestBuilder {
public:
    using Fields = std::map<std::string, std::string>;

    // The parameter text begins with "access_token=" and the token when there is one.
    explicit RequestBuilder(const std::string& token);

    void Fixed(const char* piece) { path_ += piece; }
    // "/" and the encoded value.
    void Piece(const std::string& value);
    // "/" and the table's entry for the index.
    void TablePiece(const std::vector<std::string>& table, int32_t index);
    // The key and the encoded value (or the unsigned decimal number) written into the path.
    void PathText(const char* key, const std::string& value);
    void PathNumber(const char* key, uint32_t value);

    void Text(const char* key, const std::string& value);
    void TableText(const char* key, const std::vector<std::string>& table, int32_t index);
    void Number(const char* key, uint32_t value);
    // A number sent even when it is 0.
    void ForcedNumber(const char* key, uint32_t value);
    // Each entry with a key and a value, in key order: "&", the key as it stands, the encoded value.
    void CustomFields(const Fields* fields);
    // Each entry in key order: "&", then the key, "=" and the encoded value when the value is not
    // empty (an empty value leaves a lone "&").
    void Attributes(const Fields* attributes);
    void Refuse() { refused_ = true; }

    // The entry of a table, empty (and the request refused) for an index outside it.
    const std::string& Entry(const std::vector<std::string>& table, int32_t index);

    bool Refused() const { return refused_; }
    const std::string& Path() const { return path_; }
    const std::string& Parameters() const { return parameters_; }

    // Queues the request (a GET sends the parameters as its query, a POST as its form body) on the
    // manager and waits for its answer; the whole answer goes into `answer` when one is asked for.
    int32_t Send(BaseServiceManager& manager, int32_t operation, bool get, std::string* answer) const;

private:
    std::string path_;
    std::string parameters_;
    bool refused_ = false;
};

} // namespace nexa
