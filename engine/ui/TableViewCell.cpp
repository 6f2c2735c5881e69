/*
 * Creates an initialised table cell that has no index yet.
 */
#include "engine/ui/TableViewCell.h"

namespace engine {

RefPtr<TableViewCell> TableViewCell::create() {
    auto cell = makeRef<TableViewCell>();
    cell->init();
    return cell;
}

} // namespace engine
