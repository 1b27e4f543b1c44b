#pragma once

class QString;
class QWebView;
class QWidget;

// The built-in news page: four illustrative items and a footer, nothing from outside.
QString newsPageHtml();

// Puts the page into the view and keeps every link click for the program itself.
void setUpNewsPanel(QWebView *view);

// What a click on a news link does instead of opening a browser.
void showNewsTip(QWidget *window, QWebView *view);
