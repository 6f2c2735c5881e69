#pragma once
#include <string>

namespace engine {

// What every label offers, so a menu item can change the text of whichever label it holds.
class LabelProtocol {
public:
    virtual ~LabelProtocol() = default;
    virtual void setString(const std::string& text) = 0;
    virtual const std::string& getString() const = 0;
};

} // namespace engine
