#pragma once

// The session's lists are singly linked with a header of count, head and
// tail; they own their elements. These serve any such list whose elements
// have a `next` link.

template <typename List, typename Node>
void AppendToList(List& list, Node* node)
{
    node->next = nullptr;
    if (list.tail == nullptr) {
        list.head = node;
    } else {
        list.tail->next = node;
    }
    list.tail = node;
    ++list.count;
}

template <typename List>
void ReleaseList(List& list)
{
    auto* node = list.head;
    while (node != nullptr) {
        auto* next = node->next;
        delete node;
        node = next;
    }
    list.count = 0;
    list.head = nullptr;
    list.tail = nullptr;
}
