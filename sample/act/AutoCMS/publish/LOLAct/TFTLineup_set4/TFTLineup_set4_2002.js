define(function(){return {"line_id":"2002","line_name":"赤焰宗师"};});/* zandrel offline sample */
