#pragma once

// The screen that opened the product look-up: the till or the service order form.
class ProductLookupReceiver {
public:
    virtual ~ProductLookupReceiver() = default;

    // Puts the chosen product's code into the screen's code field (the plain number, see
    // ProductLookup::plainCode()); the screen adds the item when the operator presses Enter there.
    virtual void takeProductCode(double code) = 0;
    // Called after takeProductCode(), while the look-up is still open: the focus set here is where
    // the screen resumes when the look-up closes.
    virtual void focusProductCode() = 0;
};
