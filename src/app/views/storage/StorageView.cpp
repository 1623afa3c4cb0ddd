#include "src/app/views/storage/StorageView.h"

engine::RefPtr<StorageView> StorageView::create()
{
    return engine::createNode<StorageView>();
}

bool StorageView::init()
{
    if (!Layer::init()) return false;
    setName("StorageView");
    return true;
}
