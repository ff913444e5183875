#pragma once

#include "registries/core/customerpick.h"

// The screen that opened a customer picker: the till or the service order screen.
class CustomerPickReceiver {
public:
    virtual ~CustomerPickReceiver() = default;

    // Copies the chosen customer into the screen's record, usually through
    // CustomerPick::copyInto().
    virtual void takeCustomer(const CustomerPick::Customer& customer) = 0;
    // Called after takeCustomer(), while the picker is still open: the focus set here is where the
    // screen resumes when the picker closes.
    virtual void focusAfterPick(CustomerPick::Focus focus) = 0;
};
